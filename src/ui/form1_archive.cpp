#include "ui/form1.h"

namespace trelivo {

void Form1::listaArchivio() {}

void Form1::creazioneArchivio() {}

void Form1::inserimento() {}

void Form1::variazione() {}

void Form1::cancellazione() {}

void Form1::list1Click(int) {}

void Form1::okArchivio() {}

void Form1::fine() {}

} // namespace trelivo
