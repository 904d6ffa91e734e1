#include "FormStyle.h"
#include "InstrUnit.h"
#include "MainFormUnit.h"
#include "QtCompat.h"
#include "ResultFormUnit.h"
#include "StartUp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    PrepareScaling();
    ExitIfNoDesktop();
    QApplication Application(argc, argv);
    DesktopReached();
    QApplication::setFont(FormFont());
    LoadQtTranslation();

    TForm1 MainForm;
    Form1 = &MainForm;
    TForm2 InstrForm(&MainForm);
    Form2 = &InstrForm;
    TResultForm ResultsForm(&MainForm);
    ResultForm = &ResultsForm;

    CentreOnScreen(MainForm);
    MainForm.show();
    return EndedWith(QApplication::exec());
}
