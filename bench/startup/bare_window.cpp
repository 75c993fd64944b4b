// The yardstick for the program's start-up: a bare Qt window of the same size, frameless and
// centred on the screen as the program's is, painted white.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

class Bare : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Bare w;
  w.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  w.setFixedSize(611, 600);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  w.move((screen.width() - w.width()) / 2, (screen.height() - w.height()) / 2);
  w.show();
  return app.exec();
}
