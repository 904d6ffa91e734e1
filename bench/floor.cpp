// The toolkit's floor: the least a Qt Widgets program shows, a main window
// with one label, the same size as ours.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("floor");
    auto* label = new QLabel("Для начала тестирования нажмите кнопку \"Тест\"");
    window.setCentralWidget(label);
    window.resize(476, 297);
    window.show();
    return QApplication::exec();
}
