/*
 * Checks the two ways to bind a callable to a spin box: bindValue passes the new value, bindNotify
 * only tells of the change. Binders end with their box, and an exception from one callable must
 * not keep the next from running.
 */
#include "widgets/QSpinBinder.h"

#include <QDoubleSpinBox>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

TEST(QSpinBinder, ValueBinderReportsTheNewValueAndNotifyBinderNone)
{
    QDoubleSpinBox box;
    std::vector<std::string> calls;
    QSpinBinder::bindValue(&box, [&](double v) { calls.push_back("value " + std::to_string(v)); });
    QSpinBinder::bindNotify(&box, [&] { calls.push_back("notify"); });

    box.setValue(1.5);

    EXPECT_EQ(calls, (std::vector<std::string>{"value " + std::to_string(1.5), "notify"}));
}

TEST(QSpinBinder, EndsWithItsBoxAndReleasesTheCallable)
{
    auto token = std::make_shared<int>(0);
    auto* box = new QDoubleSpinBox;
    QSpinBinder::bindValue(box, [token](double) {});
    QSpinBinder::bindNotify(box, [token] {});
    // The token here and the copy in each of the two callables make 3; a count of 1 after the
    // delete shows both copies released.
    EXPECT_EQ(token.use_count(), 3);

    delete box;

    EXPECT_EQ(token.use_count(), 1);
}

TEST(QSpinBinder, AFailingCallableStopsAtTheBinder)
{
    QDoubleSpinBox box;
    int later = 0;
    QSpinBinder::bindNotify(&box, [] { throw std::runtime_error("edit failed"); });
    QSpinBinder::bindNotify(&box, [&] { ++later; });

    box.setValue(2.0); // must not unwind into Qt

    EXPECT_EQ(later, 1);
}
