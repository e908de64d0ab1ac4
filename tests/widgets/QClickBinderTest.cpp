/*
 * Checks that two callables bound to one button run in binding order, and that a binder is its
 * button's child and so is deleted with it.
 */
#include "widgets/QClickBinder.h"

#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(QClickBinder, ClickCallsEveryBinderInBindingOrder)
{
    QPushButton button;
    std::vector<int> calls;
    QClickBinder::bind(&button, [&] { calls.push_back(1); });
    QClickBinder::bind(&button, [&] { calls.push_back(2); });
    button.click();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(QClickBinder, BinderEndsWithItsButton)
{
    auto* button = new QPushButton;
    int calls = 0;
    QPointer<QClickBinder> binder = QClickBinder::bind(button, [&] { ++calls; });
    EXPECT_EQ(binder->parent(), button);
    delete button;
    // A QPointer turns null once its object is destroyed.
    EXPECT_TRUE(binder.isNull());
    EXPECT_EQ(calls, 0);
}
