// What the window base does for every window of the program, on a window of
// its own.
#include "base/window_base.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <stdexcept>

namespace kachirin::win32 {
namespace {

constexpr const wchar_t* kClassName = L"KachirinWindowBaseTest";
// Clear of the program's own numbers, WM_APP + 1 and WM_APP + 10.
constexpr UINT kThrow = WM_APP + 100;
constexpr UINT kAnswer = WM_APP + 101;

// A concrete window that counts its layouts and has one message that throws and one with an answer
// of its own.
class Probe final : public WindowBase {
public:
    explicit Probe(Dpi dpi) : WindowBase(dpi)
    {
        EXPECT_TRUE(registerClass(kClassName, nullptr, false));
        // Messages sent during creation reach handle before window_ is set, so handle uses the
        // window it is given.
        window_ = create(0, kClassName, L"probe", WS_OVERLAPPEDWINDOW, 10, 20, 200, 100, nullptr);
    }
    ~Probe() override
    {
        // Already null when a test has destroyed the window itself.
        if (window_ != nullptr)
            DestroyWindow(window_);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    Probe(Probe&&) = delete;
    Probe& operator=(Probe&&) = delete;

    [[nodiscard]] UINT dpi() const { return dpi_; }
    int layOuts = 0;

    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kThrow)
            throw std::runtime_error("thrown in a window procedure");
        if (message == kAnswer)
            return 42;
        return DefWindowProcW(window, message, wParam, lParam);
    }

private:
    void layOut() override { ++layOuts; }
};

RECT outerOf(HWND window)
{
    RECT outer{};
    GetWindowRect(window, &outer);
    return outer;
}

TEST(WindowBase, AChangeOfDpiLaysOutOnlyAWindowLaidOutByDpi)
{
    struct Case {
        const char* what;
        WindowBase::Dpi dpi;
        UINT dpiAfter;
        int layOuts;
        bool moved;
    };
    // The DPI sent below is 144. The second window must keep the default, as the base leaves its
    // message to handle without storing anything.
    const Case cases[] = {
        {"laid out by DPI", WindowBase::Dpi::LaysOut, 144, 1, true},
        {"not laid out by DPI", WindowBase::Dpi::Ignores, USER_DEFAULT_SCREEN_DPI, 0, false},
    };
    for (const Case& c : cases) {
        Probe probe(c.dpi);
        ASSERT_NE(probe.window(), nullptr) << c.what;
        const RECT before = outerOf(probe.window());
        // 600 by 500, unlike the probe's 200 by 100, so that a size wrongly taken from the
        // suggestion would show.
        RECT suggested{300, 200, 900, 700};
        // Sent, not posted: the procedure has run to its end when this returns, and the results
        // can be read at once.
        SendMessageW(probe.window(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                     reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(probe.dpi(), c.dpiAfter) << c.what;
        EXPECT_EQ(probe.layOuts, c.layOuts) << c.what;
        const RECT after = outerOf(probe.window());
        // Moved to the suggested place, its size its own layout's.
        EXPECT_EQ(after.left == 300 && after.top == 200, c.moved) << c.what;
        EXPECT_EQ(after.right - after.left, before.right - before.left) << c.what;
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top) << c.what;
    }
}

TEST(WindowBase, NoExceptionLeavesTheWindowProcedure)
{
    Probe probe(WindowBase::Dpi::Ignores);
    ASSERT_NE(probe.window(), nullptr);
    EXPECT_EQ(SendMessageW(probe.window(), kThrow, 0, 0), 0); // the system's answer
    // The same window still reaches its object after the exception, and handle's result comes back
    // unchanged.
    EXPECT_EQ(SendMessageW(probe.window(), kAnswer, 0, 0), 42);
}

TEST(WindowBase, TheWindowIsForgottenOnceGone)
{
    Probe probe(WindowBase::Dpi::LaysOut);
    HWND window = probe.window();
    ASSERT_NE(window, nullptr);
    DestroyWindow(window);
    // DestroyWindow delivers WM_NCDESTROY before it returns, and the base clears the handle there.
    EXPECT_EQ(probe.window(), nullptr);
    EXPECT_FALSE(IsWindow(window));
}

} // namespace
} // namespace kachirin::win32
