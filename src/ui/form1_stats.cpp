#include "ui/form1.h"

namespace trelivo {

void Form1::filtraggioArchivio() {}

void Form1::filClick(int) {}

} // namespace trelivo
