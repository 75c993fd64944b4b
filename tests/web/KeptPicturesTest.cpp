// A view keeps the last page's pictures for the next page, as long as their files stay as
// they were: a picture written anew since is read and decoded again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "WebTestSupport.h"
#include "platform/vcl/testing/VclTest.h"
#include "platform/web/WebEngine.h"

using webtest::Page;
using webtest::WritePage;
using webtest::WritePicture;

namespace {

class KeptPictures : public webtest::WebForm {};

// Gives the file a modification time of its own, so that a rewrite is told from the last
// one even on a file system that keeps coarse times.
void SetModified(const std::string& Path, long Seconds) {
  const timespec times[2] = {{Seconds, 0}, {Seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), times, 0), 0) << Path;
}

TEST_F(KeptPictures, APictureWrittenAnewSinceTheLastPageIsReadAgain) {
  struct Step {
    const char* What;
    TColor Colour;
    bool Rewrite;
  };
  const Step steps[] = {
      {"first shown", RGB(255, 0, 0), true},
      {"shown again, unchanged", RGB(255, 0, 0), false},
      {"written anew, same size", RGB(0, 0, 255), true},
      {"shown again after that", RGB(0, 0, 255), false},
      {"written anew once more", RGB(0, 160, 0), true},
  };
  // The picture twice on the page, under two names, and as a background.
  const std::string page = WritePage(
      "kept pictures/page.html",
      Page("<img src=\"p.png\" width=\"40\" height=\"30\"><img src=\"./p.png\" width=\"40\" "
           "height=\"30\"><div style=\"background: url(p.png); width: 40px; height: 30px\">"
           "</div>"));
  TWebBrowser* view = NewBrowser();
  long modified = 1000000000;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.What);
    if (s.Rewrite) SetModified(WritePicture("kept pictures/p.png", 40, 30, s.Colour), ++modified);
    Load(view, page);
    EXPECT_EQ(At(view, 10, 10), s.Colour);
    EXPECT_EQ(At(view, 50, 10), s.Colour);
    EXPECT_EQ(At(view, 10, 40), s.Colour);
    EXPECT_EQ(view->Engine().Container().ImageCount(), 1);
  }
}

}  // namespace
