/*
 * Checks that weak references read null once their object ends, by destroy() or plain delete,
 * through a counted control block that object and references share.
 */
#include "foundation/DestroySender.h"

#include <gtest/gtest.h>

namespace {

struct Item : DestroySender
{
    int value = 7;
};

} // namespace

TEST(WeakRef, EveryReferenceReadsNullAfterDestroyAndKeepsTheBlockUntilReleased)
{
    auto* item = new Item;
    WeakRef<Item> first(item);
    WeakRef<Item> copy(first);
    WeakRef<Item> assigned;
    assigned = item;
    // This raw pointer adds nothing to the count, so it may be read only while some reference
    // still holds the block.
    WeakRefControl* control = item->weakRefControl();
    EXPECT_EQ(control->count, 4); // the object and three references
    EXPECT_EQ(copy.get(), item);
    EXPECT_EQ(copy->value, 7);

    item->destroy();
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_FALSE(assigned);
    EXPECT_EQ(control->count, 3);
    first.assign(nullptr);
    copy = WeakRef<Item>();
    // Destroying took the count from 4 to 3, and clearing two references leaves the one held by
    // `assigned`.
    EXPECT_EQ(control->count, 1);
    // The last release frees the block; the sanitizer build reports a leak otherwise.
}

TEST(WeakRef, ReadsNullWhenTheObjectIsDeletedDirectly)
{
    auto* object = new WeakRefBase;
    WeakRef<WeakRefBase> ref(object);
    delete object;
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(WeakRef, ReassigningReleasesTheOldObject)
{
    Item a;
    Item b;
    WeakRef<Item> ref(&a);
    ref = &b;
    EXPECT_EQ(a.weakRefControl()->count, 1);
    EXPECT_EQ(b.weakRefControl()->count, 2);
    // Assigning the same object again must leave the count at 2.
    ref = &b;
    EXPECT_EQ(b.weakRefControl()->count, 2);
    EXPECT_EQ(ref.get(), &b);
}

TEST(WeakRef, ReferencesStayWithTheObjectTheyWereTakenFrom)
{
    Item original;
    WeakRef<Item> ref(&original);
    {
        Item copy(original);
        EXPECT_EQ(WeakRef<Item>(&copy).get(), &copy);
        Item target;
        WeakRef<Item> toTarget(&target);
        // Assignment must not carry over the control block, or `toTarget` would follow `original`.
        target = original;
        EXPECT_EQ(toTarget.get(), &target);
        EXPECT_NE(copy.weakRefControl(), original.weakRefControl());
    }
    EXPECT_EQ(ref.get(), &original);
}
