// Pages made to hurt: each is shown by the real view in a process of its own, the way the
// article window shows an article, under an address-space limit, so that a page that takes
// all memory fails here instead of taking the machine. The process must draw the page, end
// well, and stay under the memory bound the view promises.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <fcntl.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// What any article may cost at most, resident.
constexpr long MemoryBoundMB = 256;
// Far above the bound and far below the machine: a regression stops here.
constexpr rlim_t AddressSpaceLimit = rlim_t{3} << 30;

struct Outcome {
  int Status = -1;
  long PeakMB = 0;
  std::string Output;
};

// Runs the probe on Page with its output in a file, and waits for it; above Ratio 1 as on a
// high-density screen, where the view also reads the pictures' 2x files.
Outcome Probe(const std::string& Folder, const std::string& Page, double Ratio) {
  const std::string log = Folder + "probe.log";
  const std::string factor = std::to_string(Ratio);
  const pid_t pid = fork();
  if (pid == 0) {
    if (Ratio != 1) setenv("QT_SCALE_FACTOR", factor.c_str(), 1);
    if (!Sanitized) {
      const rlimit limit{AddressSpaceLimit, AddressSpaceLimit};
      setrlimit(RLIMIT_AS, &limit);
    }
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    dup2(fd, 2);
    execl(PELORIN_PAGE_PROBE, PELORIN_PAGE_PROBE, PELORIN_APPDIR, Page.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  Outcome out;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return out;
  out.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  out.PeakMB = usage.ru_maxrss / 1024;
  out.Output = testsupport::ReadFile(log);
  return out;
}

std::string Repeat(const std::string& S, int Times) {
  std::string out;
  out.reserve(S.size() * static_cast<std::size_t>(Times));
  for (int i = 0; i < Times; ++i) out += S;
  return out;
}

std::string Page(const std::string& Body, const std::string& Head = "") {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + Head + "</head><body>" + Body +
         "</body></html>";
}

// A big picture that packs small: 5000 x 5000 of one colour.
void WriteBigPicture(const std::string& Path) {
  QImage image(5000, 5000, QImage::Format_RGB32);
  image.fill(QColor(10, 120, 200));
  ASSERT_TRUE(image.save(QString::fromStdString(Path), "PNG"));
}

// A PNG whose header claims Width x Height over one pixel's data: what a reader is told
// before it decodes anything.
std::string ClaimedPng(int Width, int Height) {
  QImage pixel(1, 1, QImage::Format_RGB32);
  pixel.fill(QColor(200, 30, 30));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  pixel.save(&buffer, "PNG");
  std::string png = bytes.toStdString();
  // The signature (8), IHDR's length (4) and type (4), then its width and height.
  auto put32 = [&png](std::size_t At, std::uint32_t V) {
    for (int i = 0; i < 4; ++i) png[At + i] = static_cast<char>((V >> (24 - 8 * i)) & 0xFF);
  };
  put32(16, static_cast<std::uint32_t>(Width));
  put32(20, static_cast<std::uint32_t>(Height));
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 12; i < 29; ++i) {
    crc ^= static_cast<unsigned char>(png[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  put32(29, ~crc);
  return png;
}

void WritePicture(const std::string& Path, int Width, int Height) {
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(QColor(10, 120, 200));
  ASSERT_TRUE(image.save(QString::fromStdString(Path), "PNG"));
}

struct HostilePage {
  const char* Name;
  std::string Html;
  double Ratio = 1;
};

std::vector<HostilePage> Pages(const std::string& Folder) {
  const std::string pipe = Folder + "pipe.css";
  mkfifo(pipe.c_str(), 0600);
  WriteBigPicture(Folder + "big.png");
  std::string spellings;
  for (int i = 1; i <= 20; ++i)
    spellings += "<img src=\"" + Folder + Repeat("./", i) + "big.png\" width=\"50\" height=\"50\">";
  testsupport::WriteFile(Folder + "self.css", "@import url(self.css); p { color: red }");
  // Small pictures whose 2x files claim to be huge; and pictures whose 2x files fit them but
  // not, all of them, in what one page may decode.
  std::string claims, dense;
  for (int i = 1; i <= 20; ++i) {
    const std::string name = "claim" + std::to_string(i);
    WritePicture(Folder + name + ".png", 50, 50);
    testsupport::WriteFile(Folder + name + "@2x.png", ClaimedPng(30000, 30000));
    claims += "<img src=\"" + name + ".png\">";
  }
  for (int i = 1; i <= 10; ++i) {
    const std::string name = "dense" + std::to_string(i);
    WritePicture(Folder + name + ".png", 1000, 1000);
    WritePicture(Folder + name + "@2x.png", 2000, 2000);
    dense += "<img src=\"" + name + ".png\" width=\"60\" height=\"60\">";
  }
  const std::string paragraph =
      "<p>Кислород — химический элемент 16-й группы второго периода, атомный номер 8.</p>\n";
  return {
      {"unclosed-nesting", Page(Repeat("<div>", 20000) + "x")},
      {"closed-nesting", Page(Repeat("<div>", 20000) + "x" + Repeat("</div>", 20000))},
      {"self-closed-nesting", Page(Repeat("<div/>", 20000) + "x")},
      {"errors-at-depth", Page(Repeat("<div>", 500) + Repeat("</span>x", 100000))},
      {"device-stylesheet", Page("<p>текст</p>", "<link rel=\"stylesheet\" href=\"/dev/zero\">")},
      {"urandom-import", Page("<p>текст</p>", "<style>@import url(/dev/urandom);</style>")},
      {"fifo-stylesheet", Page("<p>текст</p>", "<link rel=\"stylesheet\" href=\"" + pipe + "\">")},
      {"self-import", Page("<p>текст</p>", "<link rel=\"stylesheet\" href=\"self.css\">")},
      {"twenty-spellings", Page(spellings)},
      {"five-megabytes", Page(Repeat(paragraph, 5 * 1024 * 1024 / 140))},
      {"nul", Page(std::string("<p>до") + '\0' + "после</p>")},
      {"huge-2x-claims", Page(claims), 2},
      {"2x-past-the-budget", Page(dense), 2},
      {"twenty-spellings-2x", Page(spellings), 2},
  };
}

TEST(HostilePages, EachIsDrawnWithinTheMemoryBoundAndTheProgramLives) {
  testsupport::TempFolder root("pelorin-hostile");
  const std::string folder = root.Path() + "Статьи с подвохом/";
  testsupport::WriteFile(folder + ".keep", "");
  for (const HostilePage& page : Pages(folder)) {
    SCOPED_TRACE(page.Name);
    const std::string file = folder + page.Name + ".html";
    testsupport::WriteFile(file, page.Html);
    const Outcome out = Probe(folder, file, page.Ratio);
    std::printf("%-20s %s", page.Name, out.Output.c_str());
    EXPECT_EQ(out.Status, 0) << out.Output;
    if (!Sanitized) {
      EXPECT_LT(out.PeakMB, MemoryBoundMB) << out.Output;
    }
  }
}

}  // namespace
