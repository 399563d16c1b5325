#pragma once
#include "gui/register/RegisterPage.h"

#include <QElapsedTimer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Turns the event loop until `done` holds or `ms` have passed; whether it held.
inline bool TurnUntil(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(2);
    }
    return true;
}

// The page's queries read in the register's thread have come back and are shown.
inline void Settle(RegisterPage& page)
{
    EXPECT_TRUE(TurnUntil([&] { return !page.Busy(); })) << "the register page is still reading";
}
