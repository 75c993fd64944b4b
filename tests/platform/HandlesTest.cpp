// The window handles the system calls give the program's own controls: each lives exactly as
// long as its control.

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/winapi/Windows.h"
#include "platform/winapi/private/Handles.h"

namespace {

TEST(WindowHandles, AControlsHandleGoesWithTheControl) {
  auto* form = CreateComponent<TForm>(Application);
  auto* panel = new TCustomControl(form);
  panel->SetParent(form);
  auto* inner = new TCustomControl(form);
  inner->SetParent(panel);
  // Owned by nobody: it goes with the window it lies on.
  auto* loose = new TCustomControl(nullptr);
  loose->SetParent(inner);
  auto* alone = new TCustomControl(form);
  alone->SetParent(form);
  const std::vector<TWinControl*> controls{form, panel, inner, loose, alone};
  for (TWinControl* c : controls) {
    const HWND h = HandleOf(c);
    EXPECT_EQ(FindControl(h), c);
    EXPECT_EQ(HandleOf(c), h) << "a second request gave another handle";
    EXPECT_TRUE(HasLocalHandle(c));
  }
  EXPECT_EQ(GetParent(HandleOf(loose)), HandleOf(inner));

  alone->Free();
  EXPECT_FALSE(HasLocalHandle(alone));
  EXPECT_TRUE(HasLocalHandle(form));
  form->Free();
  for (TWinControl* c : controls) EXPECT_FALSE(HasLocalHandle(c));
}

// A control made where a freed one lay must not be taken for it.
TEST(WindowHandles, AControlMadeWhereAFreedOneWasGetsAHandleOfItsOwn) {
  alignas(TCustomControl) unsigned char place[sizeof(TCustomControl)];
  auto* first = new (place) TCustomControl(nullptr);
  EXPECT_EQ(FindControl(HandleOf(first)), first);
  first->~TCustomControl();
  EXPECT_FALSE(HasLocalHandle(first));

  auto* second = new (place) TCustomControl(nullptr);
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(place));
  EXPECT_FALSE(HasLocalHandle(second)) << "the freed control's handle was still there";
  const HWND fresh = HandleOf(second);
  EXPECT_EQ(FindControl(fresh), second);
  EXPECT_TRUE(HasLocalHandle(second));
  second->~TCustomControl();
  EXPECT_FALSE(HasLocalHandle(second));
}

}  // namespace
