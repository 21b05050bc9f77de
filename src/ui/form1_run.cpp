#include "ui/form1.h"

namespace trelivo {

void Form1::elabora() {}

} // namespace trelivo
