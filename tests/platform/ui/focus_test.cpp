#include "platform/ui/focus.h"

#include <gtest/gtest.h>

#include <vector>

namespace redline {
namespace {

// A garage-like screen (origin bottom-left): two arrows at mid height, Buy below centre,
// Upgrades bottom-right, Back bottom-left.
const std::vector<Rect> kScreen = {
    {60, 480, 120, 120},   // 0 "<"
    {1740, 480, 120, 120}, // 1 ">"
    {810, 128, 300, 84},   // 2 Buy
    {1470, 128, 300, 84},  // 3 Upgrades
    {80, 45, 240, 70},     // 4 Back
};

TEST(Focus, WithoutACurrentButtonAnyMoveLandsOnTheFirstInReadingOrder) {
    EXPECT_EQ(moveFocus(kScreen, std::nullopt, FocusMove::Down), 0u);
    EXPECT_EQ(moveFocus(kScreen, std::nullopt, FocusMove::Next), 0u);
    EXPECT_EQ(moveFocus({}, std::nullopt, FocusMove::Next), std::nullopt);
}

TEST(Focus, NextAndPreviousCycleInReadingOrder) {
    // Reading order: "<", ">", Buy, Upgrades, Back.
    std::optional<std::size_t> at = 0;
    std::vector<std::size_t> visited;
    for (int i = 0; i < 5; ++i) visited.push_back(*(at = moveFocus(kScreen, at, FocusMove::Next)));
    EXPECT_EQ(visited, (std::vector<std::size_t>{1, 2, 3, 4, 0}));
    EXPECT_EQ(moveFocus(kScreen, 0u, FocusMove::Previous), 4u);
}

TEST(Focus, ArrowsGoToTheNearestButtonThatWayPreferringStraightAhead) {
    struct Case {
        std::size_t from;
        FocusMove move;
        std::optional<std::size_t> to;
    };
    const Case cases[] = {
        {0, FocusMove::Right, 1},         // ">" straight across beats Buy, nearer but well below
        {2, FocusMove::Right, 3},         // Upgrades sits level with Buy
        {3, FocusMove::Up, 1},            // ">" is above Upgrades
        {2, FocusMove::Left, 4},          // Back is lower-left, the only button that way
        {4, FocusMove::Left, std::nullopt},  // "<" is above Back, not to its left
        {4, FocusMove::Up, 0},
        {0, FocusMove::Up, std::nullopt},
        {1, FocusMove::Down, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(moveFocus(kScreen, c.from, c.move), c.to) << "from " << c.from;
}

}  // namespace
}  // namespace redline
