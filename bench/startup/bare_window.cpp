// The yardstick for the program's start-up: a bare Qt window of the same size, reporting its
// first paint the same way the program does.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

class Bare : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), Qt::white);
    if (!painted) {
      painted = true;
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
      std::fprintf(stderr, "bare: first paint at %lld ms since the epoch\n",
                   static_cast<long long>(ms));
    }
  }
  bool painted = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Bare w;
  w.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  w.setFixedSize(611, 600);
  w.show();
  return app.exec();
}
