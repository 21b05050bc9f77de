#include "form1.h"
#include "generator.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    casuali::GeneratoreOrologio generatore;
    casuali::Form1 finestra(generatore);
    finestra.show();
    return app.exec();
}
