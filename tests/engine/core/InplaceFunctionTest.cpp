// The small callable that per-frame code stores: captures kept inline or, past its capacity, on the heap;
// copies and moves keep each capture alive exactly as long as one function holds it.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/InplaceFunction.h"

namespace qv {
namespace {

// Counts the captures alive, so a leak or a double destruction shows.
struct Alive {
    static inline int count = 0;
    Alive() { ++count; }
    Alive(const Alive&) { ++count; }
    Alive(Alive&&) noexcept { ++count; }
    ~Alive() { --count; }
};

template <size_t Bytes>
struct Capture {
    Alive alive;
    std::array<char, Bytes> padding{};
    int base = 0;
    int operator()(int add, const std::string& text) const {
        return base + add + static_cast<int>(text.size());
    }
};

template <class C>
void CopiesMovesAndResetsKeepEveryCaptureAliveOnce() {
    Alive::count = 0;
    {
        InplaceFunction<int(int, const std::string&)> f = C{{}, {}, 10};
        EXPECT_TRUE(f);
        EXPECT_EQ(f(5, "abc"), 18);
        EXPECT_EQ(Alive::count, 1);
        InplaceFunction<int(int, const std::string&)> copy = f;
        EXPECT_EQ(Alive::count, 2);
        EXPECT_EQ(copy(1, ""), 11);
        InplaceFunction<int(int, const std::string&)> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(Alive::count, 2);
        EXPECT_EQ(moved(2, "x"), 13);
        copy = moved;  // assigning over an empty one
        EXPECT_EQ(Alive::count, 3);
        f = std::move(moved);  // and over a full one
        EXPECT_EQ(Alive::count, 2);
        EXPECT_EQ(f(0, ""), 10);
        f.Reset();
        EXPECT_FALSE(f);
        EXPECT_EQ(Alive::count, 1);
    }
    EXPECT_EQ(Alive::count, 0);
}

TEST(InplaceFunctionTest, SmallCapturesStayInsideAndLargeOnesOnTheHeapBothBehaveTheSame) {
    CopiesMovesAndResetsKeepEveryCaptureAliveOnce<Capture<8>>();
    CopiesMovesAndResetsKeepEveryCaptureAliveOnce<Capture<200>>();
}

TEST(InplaceFunctionTest, ArgumentsArriveAsPassedByValueByReferenceAndByMove) {
    float seen = 0.f;
    InplaceFunction<void(float)> byValue = [&](float v) { seen = v; };
    byValue(2.5f);
    EXPECT_EQ(seen, 2.5f);

    int target = 0;
    InplaceFunction<void(int&)> byReference = [](int& v) { v = 7; };
    byReference(target);
    EXPECT_EQ(target, 7);

    std::unique_ptr<int> kept;
    InplaceFunction<void(std::unique_ptr<int>)> byMove = [&](std::unique_ptr<int> p) { kept = std::move(p); };
    byMove(std::make_unique<int>(3));
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, 3);

    InplaceFunction<int()> empty = static_cast<int (*)()>(nullptr);
    EXPECT_FALSE(empty) << "a null function pointer makes an empty function";
}

}  // namespace
}  // namespace qv
