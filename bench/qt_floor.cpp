// What any Qt widgets window costs that does as little as this program's cycle can: a 100 ms
// timer and, in seven ticks of ten (the sentences of a 1 Hz receiver), a change to show.
//   skyvane_qt_floor MODE SECONDS
// MODE 0: the timer alone; 1: a 20 x 10 pixel box repainted; 2: a one-line label's text
// changed. scripts/perf_floor.sh runs each under Xvfb and prints its CPU seconds per minute,
// the lower bound for the live display's figure from scripts/perf_live.sh.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

class Box : public QWidget {
public:
    using QWidget::QWidget;
    int shade = 0;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), shade % 2 ? Qt::red : Qt::blue); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int mode = argc > 1 ? std::atoi(argv[1]) : 1;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
    QWidget window;
    window.resize(624, 468);
    Box box(&window);
    box.setGeometry(10, 10, 20, 10);
    QLabel label(&window);
    label.setGeometry(10, 40, 600, 20);
    window.show();

    int tick = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++tick % 10 >= 7) return;
        if (mode == 1) {
            ++box.shade;
            box.update();
        } else if (mode == 2) {
            label.setText(QStringLiteral("$GPGGA,%1,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47").arg(tick));
        }
    });
    timer.start(100);
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
