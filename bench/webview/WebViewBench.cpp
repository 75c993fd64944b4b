// What the article view costs: a generated article parsed, laid out and drawn (the first one
// in the process, which finds its fonts, warm in the same view, and each in a new view as the
// article window shows them), a 1 MB page, one scroll step, the memory a view holding an
// article with its pictures takes, and what the views keep for the process at most. With
// QT_SCALE_FACTOR=2 the same at a high-density screen's ratio (the 2x pictures read and drawn too).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "controls/VyrMMBaseControl.h"
#include "platform/com/ComObj.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/testing/VclTest.h"
#include "platform/web/PageText.h"
#include "platform/web/WebEngine.h"
#include "platform/web/qt/QtWebPainter.h"
#include "webview/IEDocHostUIHandler.h"

namespace {

const std::string AppDir = PELORIN_APPDIR "/";

// A typical article as the article window writes it: iron, with its two pictures.
std::string Article(int Number = 26) {
  QFile f(QString::fromStdString(AppDir + "Articles/" + std::to_string(Number) + ".html"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return ReplaceAll(DecodePage(f.readAll().toStdString()), "#[PathElementIMG]", AppDir + "elem/");
}

std::string MegabytePage() {
  std::string html = "<html><body style=\"font-family: 'Liberation Sans'; font-size: 14px\">";
  int n = 0;
  while (html.size() < (1u << 20)) {
    html += "<h3>Раздел " + std::to_string(++n) +
            "</h3><p>Железо — элемент восьмой группы четвёртого периода, <b>Fe</b>, атомный "
            "номер 26. Один из самых распространённых в земной коре металлов.</p>"
            "<table border=\"1\"><tr><th>Свойство</th><th>Значение</th></tr><tr><td>Плотность"
            "</td><td>7,874 г/см<sup>3</sup></td></tr></table>\n";
  }
  return html + "</body></html>";
}

long ResidentKB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

const std::string Url = "file://" + AppDir + "Blank.html";

// The screen's device pixel ratio (QT_SCALE_FACTOR): the whole-view draws run at it.
double ScreenRatio() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

QImage ViewTarget() {
  const double ratio = ScreenRatio();
  QImage image(static_cast<int>(633 * ratio + 0.5), static_cast<int>(440 * ratio + 0.5),
               QImage::Format_RGB32);
  if (ratio != 1) image.setDevicePixelRatio(ratio);
  return image;
}

// The view alone, as the article window sizes it, drawn at the screen's ratio.
struct Rig {
  TWebBrowser View{nullptr};
  QImage Target = ViewTarget();
  Rig() { View.SetBounds(0, 0, 633, 440); }
  void Draw() {
    QPainter p(&Target);
    QtWebPainter painter(p);
    View.Engine().Draw(painter, Bounds(0, 0, 633, 440));
  }
};

void BM_ArticleFirstInProcess(benchmark::State& State) {
  const std::string html = Article();
  for (auto _ : State) {
    Rig rig;
    rig.View.Engine().ShowHTML(html, Url);
    rig.Draw();
  }
}
BENCHMARK(BM_ArticleFirstInProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ArticleWarmWhole(benchmark::State& State) {
  const std::string html = Article();
  Rig rig;
  for (auto _ : State) {
    rig.View.Engine().ShowHTML(html, Url);
    rig.Draw();
  }
}
BENCHMARK(BM_ArticleWarmWhole)->Unit(benchmark::kMillisecond);

// What the article window does: each article in a view of its own (the window is made for
// each click), in a process that has shown one before, going through all 109 in turn.
void BM_ArticleInNewView(benchmark::State& State) {
  std::vector<std::string> articles;
  for (int n = 1; n <= 109; ++n) articles.push_back(Article(n));
  {
    Rig first;
    first.View.Engine().ShowHTML(articles.back(), Url);
    first.Draw();
  }
  std::size_t next = 0;
  for (auto _ : State) {
    Rig rig;
    rig.View.Engine().ShowHTML(articles[next], Url);
    rig.Draw();
    next = (next + 1) % articles.size();
  }
}
BENCHMARK(BM_ArticleInNewView)->Unit(benchmark::kMillisecond);

void BM_ArticleWarmParse(benchmark::State& State) {
  const std::string html = Article();
  Rig rig;
  for (auto _ : State) benchmark::DoNotOptimize(rig.View.Engine().Parse(html, Url));
}
BENCHMARK(BM_ArticleWarmParse)->Unit(benchmark::kMillisecond);

void BM_ArticleWarmLayout(benchmark::State& State) {
  Rig rig;
  rig.View.Engine().ShowHTML(Article(), Url);
  for (auto _ : State) rig.View.Engine().Layout();
}
BENCHMARK(BM_ArticleWarmLayout)->Unit(benchmark::kMillisecond);

void BM_ArticleWarmDraw(benchmark::State& State) {
  Rig rig;
  rig.View.Engine().ShowHTML(Article(), Url);
  for (auto _ : State) rig.Draw();
}
BENCHMARK(BM_ArticleWarmDraw)->Unit(benchmark::kMillisecond);

void BM_MegabytePageWhole(benchmark::State& State) {
  const std::string html = MegabytePage();
  Rig rig;
  for (auto _ : State) {
    rig.View.Engine().ShowHTML(html, Url);
    rig.Draw();
  }
  State.counters["bytes"] = static_cast<double>(html.size());
}
BENCHMARK(BM_MegabytePageWhole)->Unit(benchmark::kMillisecond)->Iterations(5);

// One step of the scroller: the page's offset set, the view repainted into the back buffer.
void BM_ScrollStep(benchmark::State& State) {
  auto* form = CreateComponent<TForm>(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 640, 480);
  form->Show();
  auto* view = CreateComponent<TWebBrowser>(form);
  view->SetParent(form);
  view->SetBounds(7, 32, 633, 440);
  view->Engine().ShowHTML(Article(), Url);
  vcltest::PaintAll();
  const int max = view->Engine().MaxScrollTop();
  int top = 0;
  for (auto _ : State) {
    top = top + 20 > max ? 0 : top + 20;
    view->Engine().SetScrollTop(top);
    view->Repaint();
  }
  form->Free();
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond);

void BM_ViewMemory(benchmark::State& State) {
  for (auto _ : State) {
    const long before = ResidentKB();
    auto* form = CreateComponent<TForm>(Application);
    form->SetBounds(0, 0, 640, 480);
    form->Show();
    auto* view = CreateComponent<TWebBrowser>(form);
    view->SetParent(form);
    view->SetBounds(7, 32, 633, 440);
    view->Engine().ShowHTML(Article(8), Url);
    vcltest::PaintAll();
    State.counters["resident_kb"] = static_cast<double>(ResidentKB() - before);
    State.counters["pictures"] = view->Engine().Container().ImageCount();
    form->Free();
  }
}
BENCHMARK(BM_ViewMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}

// A distinct word of 30 Cyrillic letters (60 bytes, the longest kept) for each number.
std::string Word(int N) {
  static const char* const letters = "абвгдеёжзийклмнопрстуфхцчшщъыьэю";
  std::string word;
  for (int i = 0; i < 30; ++i, N /= 32) word.append(letters + 2 * (N % 32), 2);
  return word;
}

// Pages made to fill what the views keep for the process nearly to its bounds, none of them
// reached (reaching one lets what it bounds go): 24 fonts of 32, some 12,300 words measured
// of 16,384 and 4,090 laid out of 4,096, 1,680 rules' declarations of about 150 bytes with
// their address (252 KB of 256). The heap they hold once every view is gone.
void BM_KeptAtTheirBounds(benchmark::State& State) {
  constexpr int kPages = 3, kRules = 560, kWords = 12280;
  for (auto _ : State) {
    const std::size_t before = HeapInUse();
    int word = 0;
    for (int page = 0; page < kPages; ++page) {
      std::string css, body;
      for (int rule = 0; rule < kRules; ++rule) {
        const std::string name = "r" + std::to_string(page) + "_" + std::to_string(rule);
        css += "." + name + " { font-size: " + std::to_string(10 + rule % 24) + "px; color: #" +
               std::to_string(100000 + rule) + "; margin: 0 0 " + std::to_string(page) + "px " +
               std::to_string(rule) + "px; " + std::string(30, ' ') + "}\n";
        body += "<p class=\"" + name + "\">";
        const int last = kWords * (page * kRules + rule + 1) / (kPages * kRules);
        for (; word < last; ++word) body += Word(word) + ' ';
        body += "</p>";
      }
      Rig rig;
      rig.View.Engine().ShowHTML(
          "<html><head><style>" + css + "</style></head><body>" + body + "</body></html>", Url);
      for (int top = 0;; top += 440) {
        rig.View.Engine().SetScrollTop(top);
        rig.Draw();
        if (top >= rig.View.Engine().MaxScrollTop()) break;
      }
    }
    State.counters["kept_kb"] = static_cast<double>(HeapInUse() - before) / 1024;
  }
}
BENCHMARK(BM_KeptAtTheirBounds)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  vcltest::Start();
  OleInitialize();
  VyrMMBaseControlInitialize();
  IEDocHostUIHandlerInitialize();
  if (Article().empty()) {
    std::fprintf(stderr, "no generated articles under %s; build the program folder first\n",
                 AppDir.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  IEDocHostUIHandlerFinalize();
  VyrMMBaseControlFinalize();
  OleUninitialize();
  return 0;
}
