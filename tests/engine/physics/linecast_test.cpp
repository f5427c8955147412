// Line casts: closest hit, layers, start inside, the end tolerance the rope relies on, corners,
// seams between touching boxes, rotated boxes and determinism.
#include "engine/core/log.hpp"
#include "physics_test_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

namespace engine::physics::testing {
namespace {

// Builds small sets of boxes, casts segments through them and checks which box is met first,
// where, and with what normal. Tests use the fixture's shared world, or local worlds where a case
// needs an empty one or a second world to compare with. Expected answers come from hand-worked
// geometry, from a property of the setup or from the second world. No simulation step runs here,
// so results depend on placement and shape settings alone. Random cases draw from fixed seeds, so
// a rerun of the same build meets the same boxes. Bounds absorb float rounding, while the
// repeatability test compares points and normals exactly.
constexpr float kPointTolerance = 1e-4f;

class LinecastTest : public PhysicsTest {
  protected:
    /// Three unit walls on the x axis at x = 3, 6, 9 with users 1, 2, 3.
    void add_row_of_walls(std::uint32_t layer_1 = 1, std::uint32_t layer_2 = 1,
                          std::uint32_t layer_3 = 1) {
        // The farthest wall is created first and the users do not follow creation order, so a
        // query that returned boxes in the order they were added would give 3, 1, 2 and fail the
        // closest and sorting tests.
        add_wall({9, 0}, {1, 1}, 3, 0, layer_3);
        add_wall({3, 0}, {1, 1}, 1, 0, layer_1);
        add_wall({6, 0}, {1, 1}, 2, 0, layer_2);
    }
};

TEST_F(LinecastTest, ReportsTheClosestOfSeveralBoxes) {
    add_row_of_walls();
    const auto hit = world.linecast({0, 0}, {12, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->shape_user, 1u);
    EXPECT_EQ(hit->body_user, 1u);
    // The wall at x = 3 is 1 wide, so its left face is at 3 - 0.5 = 2.5. On a cast of length 12
    // that gives a fraction of 2.5 / 12, about 0.208.
    EXPECT_NEAR(hit->point.x, 2.5f, kPointTolerance);
    EXPECT_FLOAT_EQ(hit->point.y, 0);
    EXPECT_NEAR(hit->fraction, 2.5f / 12, 1e-5f);
    EXPECT_FLOAT_EQ(hit->normal.x, -1);
    EXPECT_FLOAT_EQ(hit->normal.y, 0);
    EXPECT_EQ(world.shape_user(hit->shape), 1u);
    EXPECT_EQ(world.body_user(hit->body), 1u);

    // The same segment reversed must start from the other end of the row: the wall at x = 9 is met
    // on its right face, at 9 + 0.5 = 9.5, with the normal pointing back toward the start.
    const auto back = world.linecast({12, 0}, {0, 0});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->shape_user, 3u);
    EXPECT_NEAR(back->point.x, 9.5f, kPointTolerance);
    EXPECT_FLOAT_EQ(back->normal.x, 1);
}

TEST_F(LinecastTest, AllHitsAreSortedAndStartWithTheClosest) {
    add_row_of_walls();
    const auto all = world.linecast_all({0, 0}, {12, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].shape_user, 1u);
    EXPECT_EQ(all[1].shape_user, 2u);
    EXPECT_EQ(all[2].shape_user, 3u);
    EXPECT_LT(all[0].fraction, all[1].fraction);
    EXPECT_LT(all[1].fraction, all[2].fraction);
    // Compared exactly: both queries must compute the same point for the same wall, not merely a
    // close one.
    EXPECT_EQ(all[0].point, world.linecast({0, 0}, {12, 0})->point);
    // A segment ending before the last wall does not see it.
    EXPECT_EQ(world.linecast_all({0, 0}, {7, 0}).size(), 2u);
}

// One layer mask and the user of the wall it should find first; an empty optional means the cast
// must miss.
struct MaskCase {
    std::uint32_t mask;
    std::optional<std::uint64_t> expected_user;
};

class LinecastMaskTest : public LinecastTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(LinecastMaskTest, OnlyShapesOnTheMaskedLayersCount) {
    // Layer 31 is beyond Box2D's own 16-bit filter.
    add_row_of_walls(1u << 0, 1u << 1, 1u << 31);
    // Users 1, 2 and 3 sit on layers 0, 1 and 31. A mask of layers 1 and 31 must look past the
    // nearer wall 1 and return 2, the closest of those left.
    const auto hit = world.linecast({0, 0}, {12, 0}, GetParam().mask);
    const auto all = world.linecast_all({0, 0}, {12, 0}, GetParam().mask);
    ASSERT_EQ(hit.has_value(), GetParam().expected_user.has_value());
    // A miss has to be a miss in both queries. Returning here also keeps the code below from
    // dereferencing an empty optional or calling front() on an empty vector.
    if (!hit) {
        EXPECT_TRUE(all.empty());
        return;
    }
    EXPECT_EQ(hit->shape_user, *GetParam().expected_user);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().shape_user, hit->shape_user);
}

// Layer 5 holds no wall and a mask of 0 selects no layer, so both expect nothing, whereas
// kAllLayers gives the plain closest wall.
INSTANTIATE_TEST_SUITE_P(Layers, LinecastMaskTest,
                         ::testing::Values(MaskCase{kAllLayers, 1}, MaskCase{1u << 1, 2},
                                           MaskCase{(1u << 1) | (1u << 31), 2},
                                           MaskCase{1u << 31, 3}, MaskCase{1u << 5, std::nullopt},
                                           MaskCase{0, std::nullopt}));

TEST_F(LinecastTest, ACastStartingInsideABoxDoesNotHitIt) {
    add_wall({0, 0}, {2, 2}, 1);
    add_wall({5, 0}, {1, 1}, 2);
    // The start lies in the box spanning -1 to 1, so the cast leaves through that box's right side
    // without reporting it and goes on to the second wall, whose left face is at x = 4.5.
    const auto hit = world.linecast({0.3f, 0.2f}, {10, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->shape_user, 2u);
    // To the left there is only the box the cast starts in, so reporting its exit face would show
    // up here as a hit.
    EXPECT_FALSE(world.linecast({0.3f, 0.2f}, {-10, 0}));
    EXPECT_FALSE(world.linecast({0.3f, 0.2f}, {0.9f, -0.9f}));  // never leaves the box
}

// Box2D's float ray cast hits the box it starts on for about a third of such boundaries.
TEST_F(LinecastTest, ACastStartingOnABoxBoundaryDoesNotHitIt) {
    std::mt19937 rng(7);
    // The factor of at most 0.9 keeps each start point at least a tenth of the half size away from
    // a corner, so it lies on one face only.
    std::uniform_real_distribution<float> coordinate(-40, 40), half(0.05f, 3), along(-0.9f, 0.9f);
    for (int i = 0; i < 300; ++i) {
        // A fresh world for every case keeps boxes of earlier cases out of the way of the cast.
        PhysicsWorld cases{Vec2{}};
        const float cx = coordinate(rng), cy = coordinate(rng), hx = half(rng), hy = half(rng);
        BodyDef def;
        def.position = {cx, cy};
        const BodyId body = cases.create_body(def);
        BoxShapeDef box;
        box.size = {2 * hx, 2 * hy};
        cases.add_box(body, box);
        // The face position is a rounded float sum, so the start may fall a hair inside or outside
        // the box that the world holds. The result must be the same either way.
        const Vec2 on_right_face{cx + hx, cy + along(rng) * hy};
        const Vec2 on_top_face{cx + along(rng) * hx, cy + hy};
        SCOPED_TRACE(::testing::Message() << "case " << i << " box at (" << cx << ", " << cy
                                          << ") half (" << hx << ", " << hy << ")");
        // The end is 5 beyond the opposite face, so this also checks that the far side is not
        // reported as the cast leaves.
        ASSERT_FALSE(cases.linecast(on_right_face, {cx - hx - 5, cy}));  // through the box
        ASSERT_FALSE(cases.linecast(on_right_face, {cx + hx + 5, cy}));  // away from it
        ASSERT_FALSE(cases.linecast(on_top_face, {cx, cy - hy - 5}));
    }
}

// The rope: a bend is a hit point on a surface, and the next frame casts toward it.
TEST_F(LinecastTest, ACastEndingOnAnEarlierHitPointIsNotObstructed) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coordinate(-30, 30), half(0.1f, 4), spread(0.5f, 8);
    for (int i = 0; i < 300; ++i) {
        PhysicsWorld cases{Vec2{}};
        const float cx = coordinate(rng), cy = coordinate(rng), hx = half(rng), hy = half(rng);
        BodyDef def;
        def.position = {cx, cy};
        // Gives turns of up to 3 radians either way, close to half a turn, so the faces point in
        // nearly every direction.
        def.angle = coordinate(rng) * 0.1f;
        const BodyId body = cases.create_body(def);
        BoxShapeDef box;
        box.size = {2 * hx, 2 * hy};
        cases.add_box(body, box);
        // Anchor and hand on a circle around the box, far enough to be outside it.
        const float radius = std::hypot(hx, hy) + spread(rng);
        // Up to 30 radians is several full turns; only the direction matters. The radius exceeds
        // the half diagonal by at least 0.5, which leaves the anchor outside the box whatever its
        // turn.
        const float anchor_angle = coordinate(rng);
        const Vec2 anchor{cx + radius * std::cos(anchor_angle),
                          cy + radius * std::sin(anchor_angle)};
        // The target lies past the centre by 1% of the radius. The segment therefore crosses the
        // centre, which guarantees a hit, and the face it enters is too far from the end for the
        // end tolerance to matter.
        const Vec2 toward{cx + (cx - anchor.x) * 0.01f, cy + (cy - anchor.y) * 0.01f};
        const auto bend = cases.linecast(anchor, toward);
        SCOPED_TRACE(::testing::Message() << "case " << i);
        ASSERT_TRUE(bend);
        // Any hand position on the outer side of the face that was hit.
        const float step = spread(rng);
        // The normal turned by a quarter turn, which runs along the face.
        const Vec2 tangent{-bend->normal.y, bend->normal.x};
        const float slide = coordinate(rng) * 0.2f;
        // At least 0.5 out from the face and up to 6 sideways. A box is convex, so it lies wholly
        // behind the plane of the face, and a line from this side down to the bend can touch it
        // only at the bend.
        const Vec2 hand = bend->point + bend->normal * step + tangent * slide;
        ASSERT_FALSE(cases.linecast(hand, bend->point));
        // The cast that produced the bend, cut short at the bend, must be free too. Otherwise a
        // rope that has not moved would find a new obstruction on its own bend.
        ASSERT_FALSE(cases.linecast(anchor, bend->point));
        // 0.01 beyond the surface is a real obstruction.
        ASSERT_TRUE(cases.linecast(hand, bend->point - bend->normal * 0.01f));
    }
}

TEST_F(LinecastTest, EndToleranceIsMeasuredFromTheEndPoint) {
    add_wall({0, 0}, {2, 2}, 1);  // right face at x = 1
    EXPECT_FALSE(world.linecast({5, 2}, {1, 0.3f})) << "exactly on the face";
    // This end and the next bracket the tolerance: 5e-5 past the face still counts as touching,
    // 3e-4 past it is an obstruction. Changing the tolerance beyond that range breaks one of the
    // two.
    EXPECT_FALSE(world.linecast({5, 0}, {1 - 5e-5f, 0})) << "inside by less than the tolerance";
    EXPECT_TRUE(world.linecast({5, 0}, {1 - 3e-4f, 0})) << "inside by more than the tolerance";
    EXPECT_TRUE(world.linecast({5, 0}, {0.99f, 0}));
    // A hit near the end of a long cast is ignored only if it is near the end point itself.
    EXPECT_TRUE(world.linecast({5, 0}, {-5, 0}));
}

TEST_F(LinecastTest, TheEndToleranceKeepsLookingForACloserObstruction) {
    add_wall({0, 0}, {2, 2}, 1);
    add_wall({3, 0.5f}, {0.5f, 3}, 2);  // between the hand and the first wall's face
    // The end lies on the first wall's right face, where a hit is ignored. The second wall spans x
    // from 2.75 to 3.25 and must still be reported at 3.25, so ignoring one box must not end the
    // search.
    const auto hit = world.linecast({6, 0.3f}, {1, 0.3f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->shape_user, 2u);
    EXPECT_NEAR(hit->point.x, 3.25f, kPointTolerance);
}

TEST_F(LinecastTest, RopeBendsOnAWallAndComesLooseWhenTheLineIsFree) {
    const Vec2 anchor{0, 0};
    add_wall({3, 1}, {2, 2}, 1);  // x in [2, 4], y in [0, 2]
    const Vec2 hand_behind{6, 1};
    // The line y = x / 6 reaches the wall's right face x = 4 at y = 0.67, within its span of 0 to
    // 2, so the bend is about (4, 0.67).
    const auto bend = world.linecast(hand_behind, anchor);
    ASSERT_TRUE(bend);
    EXPECT_EQ(bend->shape_user, 1u);
    EXPECT_FALSE(world.linecast(hand_behind, bend->point)) << "the bend holds the rope";
    const Vec2 hand_below{6, -1};
    // From (6, -1) the bend is approached from the right of the face, so the wall is touched only
    // at the end. The straight line to the anchor has y = -x / 6 and passes under the wall's
    // bottom at y = 0.
    EXPECT_FALSE(world.linecast(hand_below, bend->point));
    EXPECT_FALSE(world.linecast(hand_below, anchor)) << "the line to the anchor is free again";
}

// Box2D's float ray cast misses about a third of exact corner grazes.
TEST_F(LinecastTest, AnExactCornerGrazeAlwaysHits) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coordinate(-40, 40), half(0.05f, 3), reach(0.5f, 6);
    for (int i = 0; i < 300; ++i) {
        PhysicsWorld cases{Vec2{}};
        const float cx = coordinate(rng), cy = coordinate(rng), hx = half(rng), hy = half(rng);
        BodyDef def;
        def.position = {cx, cy};
        const BodyId body = cases.create_body(def);
        BoxShapeDef box;
        box.size = {2 * hx, 2 * hy};
        box.user = 1;
        cases.add_box(body, box);
        const Vec2 top_left{cx - hx, cy + hy};
        // Sets how far the cast reaches on either side of the corner, at least 0.5 in x and in y,
        // so that the corner is well away from both ends and the end tolerance plays no part.
        const float r = reach(rng);
        SCOPED_TRACE(::testing::Message() << "case " << i);
        // The diagonal through the top-left corner touches the box only there.
        const auto hit = cases.linecast(top_left - Vec2{r, r}, top_left + Vec2{r, r});
        ASSERT_TRUE(hit);
        // On a 45 degree line, a box grown by the skin is entered about 1.41 skins before the real
        // corner. Three skins leave room for that and for rounding.
        EXPECT_LT((hit->point - top_left).length(), 3 * kLinecastSkin);
        // One thousandth to the side misses.
        ASSERT_FALSE(cases.linecast(top_left - Vec2{r + 1e-3f, r}, top_left + Vec2{r - 1e-3f, r}));
    }
}

TEST_F(LinecastTest, ALineIntoACornerHitsTheCornerWithAFaceNormal) {
    add_wall({0, 0}, {2, 2}, 1);
    const auto hit = world.linecast({-3, 3}, {0, 0});
    ASSERT_TRUE(hit);
    EXPECT_LT((hit->point - Vec2{-1, 1}).length(), 3 * kLinecastSkin);
    // Both faces are met at the same fraction, so either normal is right. The exact comparison
    // rejects a blend of the two, such as (-0.71, 0.71).
    const bool left_face = hit->normal == Vec2{-1, 0};
    const bool top_face = hit->normal == Vec2{0, 1};
    EXPECT_TRUE(left_face || top_face) << hit->normal.x << ", " << hit->normal.y;
}

// Box2D's float ray cast slips between about one in seven such pairs.
TEST_F(LinecastTest, ALineDownTheSeamOfTwoTouchingBoxesHits) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coordinate(-40, 40), half(0.05f, 3);
    for (int i = 0; i < 300; ++i) {
        PhysicsWorld cases{Vec2{}};
        const float cx = coordinate(rng), cy = coordinate(rng), hx = half(rng), hy = half(rng);
        // The two centres are rounded separately, so the facing sides may end up a float step
        // apart or overlapping. Near 32 one step is about 4e-6. The cast must not fall through
        // such a crack.
        const float seam = cx + hx;
        const float right_half = half(rng);
        for (const auto& [centre_x, half_x] :
             {std::pair{cx, hx}, std::pair{seam + right_half, right_half}}) {
            BodyDef def;
            def.position = {centre_x, cy};
            const BodyId body = cases.create_body(def);
            BoxShapeDef box;
            box.size = {2 * half_x, 2 * hy};
            cases.add_box(body, box);
        }
        SCOPED_TRACE(::testing::Message() << "case " << i);
        const auto down = cases.linecast({seam, cy + hy + 4}, {seam, cy - hy - 4});
        ASSERT_TRUE(down);
        // The hit has to be on the top face. A hit on one of the inner sides along the seam would
        // give a lower y.
        EXPECT_NEAR(down->point.y, cy + hy, kPointTolerance);
        const auto up = cases.linecast({seam, cy - hy - 4}, {seam, cy + hy + 4});
        ASSERT_TRUE(up);
        EXPECT_NEAR(up->point.y, cy - hy, kPointTolerance);
    }
}

TEST_F(LinecastTest, ALineAlongTheSeamOfStackedBoxesHitsTheFirstFace) {
    const float seam = 0.1f + 0.7f;  // not a round float
    // The lower box has its top at the seam (seam - 0.35 + 0.35) and the upper box its bottom
    // there (seam + 0.6 - 0.6). Both have their left face at 0.3 - 0.7 = -0.4.
    add_wall({0.3f, seam - 0.35f}, {1.4f, 0.7f}, 1);
    add_wall({0.3f, seam + 0.6f}, {1.4f, 1.2f}, 2);
    const auto hit = world.linecast({-5, seam}, {5, seam});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 0.3f - 0.7f, kPointTolerance);
    // The line also runs along the boxes' horizontal faces, but it enters through the left one, so
    // that is the normal wanted.
    EXPECT_FLOAT_EQ(hit->normal.x, -1);
}

TEST_F(LinecastTest, ACrackNarrowerThanTheSkinIsClosedAndAWiderGapIsNot) {
    // The cast runs down the middle of the gap, about 5e-7 from each box in the narrow case and
    // 5e-4 in the wide one. The skin has to lie between these two distances for both checks to
    // hold.
    const float gap_narrow = 1e-6f, gap_wide = 1e-3f;
    add_wall({-1, 0}, {2, 2}, 1);
    add_wall({1 + gap_narrow, 0}, {2, 2}, 2);
    EXPECT_TRUE(world.linecast({gap_narrow / 2, 5}, {gap_narrow / 2, -5}));

    PhysicsWorld wide{Vec2{}};
    for (const float centre_x : {-1.0f, 1 + gap_wide}) {
        BodyDef def;
        def.position = {centre_x, 0};
        BoxShapeDef box;
        box.size = {2, 2};
        wide.add_box(wide.create_body(def), box);
    }
    EXPECT_FALSE(wide.linecast({gap_wide / 2, 5}, {gap_wide / 2, -5}));
}

TEST_F(LinecastTest, RotatedBoxesAreHitOnTheirSlantedFaces) {
    // A square of side sqrt(2) turned 45 degrees: vertices at (+-1, 0) and (0, +-1).
    add_wall({0, 0}, {std::numbers::sqrt2_v<float>, std::numbers::sqrt2_v<float>}, 1,
             std::numbers::pi_v<float> / 4);
    // The faces satisfy |x| + |y| = 1, so at y = 0.5 the line enters at x = -0.5 on the upper left
    // face, whose normal is (-0.71, 0.71).
    const auto hit = world.linecast({-5, 0.5f}, {5, 0.5f});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, -0.5f, kPointTolerance);
    EXPECT_NEAR(hit->normal.x, -std::numbers::sqrt2_v<float> / 2, 1e-5f);
    EXPECT_NEAR(hit->normal.y, std::numbers::sqrt2_v<float> / 2, 1e-5f);
    // Below the lowest corner.
    EXPECT_FALSE(world.linecast({-5, -1.2f}, {5, -1.2f}));
}

// The skin decides what is hit; the point reported lies on the box itself, whatever the slant,
// the box's turn or a graze that touches only the skin.
struct FacePointCase {
    // Also becomes the suffix of the generated test's name, so it must be unique among the cases
    // and hold only letters, digits and underscores.
    const char* name;
    Vec2 centre, size;
    float angle;
    Vec2 from, to;
};

// GoogleTest finds this by argument lookup and prints the case by name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const FacePointCase& c, std::ostream* os) {
    *os << c.name;
}

class LinecastFacePoint : public LinecastTest,
                          public ::testing::WithParamInterface<FacePointCase> {};

TEST_P(LinecastFacePoint, TheHitLiesOnTheRealFace) {
    const FacePointCase& c = GetParam();
    add_wall(c.centre, c.size, 1, c.angle);
    const auto hit = world.linecast(c.from, c.to);
    ASSERT_TRUE(hit);
    // The hit in the box's own frame: on its boundary, to float precision.
    const double rel_x = double{hit->point.x} - c.centre.x,
                 rel_y = double{hit->point.y} - c.centre.y;
    // Turns the offset from the centre back by the box's angle, so that the faces lie at plus and
    // minus half the size on the u and v axes.
    const double u = rel_x * std::cos(c.angle) + rel_y * std::sin(c.angle);
    const double v = -rel_x * std::sin(c.angle) + rel_y * std::cos(c.angle);
    // How far the point is beyond each pair of faces. The larger value is 0 on the boundary,
    // positive outside and negative inside. For "Straight" the hit (0.125, 0) gives out_u = 0 and
    // out_v = -0.5, so the maximum is 0.
    const double out_u = std::abs(u) - c.size.x / 2.0, out_v = std::abs(v) - c.size.y / 2.0;
    constexpr double kFloat = 1e-6;
    EXPECT_LE(std::max(out_u, out_v), kFloat) << "outside the box by " << std::max(out_u, out_v);
    EXPECT_GE(std::max(out_u, out_v), -kFloat) << "inside the box";
    // Point and fraction agree.
    const Vec2 along = c.from + (c.to - c.from) * hit->fraction;
    // The fraction is measured to the skin and the point lies on the real face, so the two may
    // differ slightly but by no more than a couple of skins.
    EXPECT_LT((along - hit->point).length(), 2 * kLinecastSkin);
}

// The last two cases touch the box without entering it: "CornerGraze" follows y = x + 2 through
// the corner (-1, 1), and "FaceGraze" runs along the top face y = 1.
INSTANTIATE_TEST_SUITE_P(
    Casts, LinecastFacePoint,
    ::testing::Values(FacePointCase{"Straight", {0.0625f, 0}, {0.125f, 1}, 0, {3, 0}, {-3, 0}},
                      FacePointCase{"Slanted", {2, 1}, {1, 3}, 0, {5, -1}, {-1, 2.5f}},
                      FacePointCase{"Shallow", {0, 0}, {4, 0.5f}, 0, {-3, 0.4f}, {3, 0.1f}},
                      FacePointCase{"TurnedBox", {1, 1}, {1.5f, 0.5f}, 0.7f, {-3, 0.2f}, {4, 1.8f}},
                      FacePointCase{"CornerGraze", {0, 0}, {2, 2}, 0, {-3, -1}, {3, 5}},
                      FacePointCase{"FaceGraze", {0, 0}, {2, 2}, 0, {-3, 1}, {3, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinecastTest, BodyAndShapeFramesCombine) {
    // A box turned by its body and again inside it, off the body's centre...
    BodyDef body_def;
    body_def.position = {2, 1};
    body_def.angle = 0.5f;
    BoxShapeDef offset_box;
    offset_box.size = {2, 0.5f};
    offset_box.centre = {1, 0.4f};
    offset_box.angle = 0.3f;
    offset_box.user = 1;
    world.add_box(world.create_body(body_def), offset_box);
    // ...and the same box placed directly in a second world.
    PhysicsWorld direct{Vec2{}};
    BodyDef direct_def;
    // The box's offset (1, 0.4) turned by the body's 0.5 radians and added to the body's position,
    // which gives about (2.69, 1.83). The angles simply add up: 0.5 + 0.3 = 0.8.
    direct_def.position = {2 + std::cos(0.5f) * 1 - std::sin(0.5f) * 0.4f,
                           1 + std::sin(0.5f) * 1 + std::cos(0.5f) * 0.4f};
    direct_def.angle = 0.8f;
    BoxShapeDef centred = offset_box;
    centred.centre = {};
    centred.angle = 0;
    direct.add_box(direct.create_body(direct_def), centred);

    std::mt19937 rng(9);
    std::uniform_real_distribution<float> coordinate(-4, 8);
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        const Vec2 from{coordinate(rng), coordinate(rng)}, to{coordinate(rng), coordinate(rng)};
        const auto a = world.linecast(from, to);
        const auto b = direct.linecast(from, to);
        // The two worlds reach the same box by different float sums, so points and normals are
        // compared with a tolerance, but they must agree on whether there is a hit.
        ASSERT_EQ(a.has_value(), b.has_value()) << "cast " << i;
        if (!a) continue;
        ++hits;
        EXPECT_NEAR(a->point.x, b->point.x, kPointTolerance);
        EXPECT_NEAR(a->point.y, b->point.y, kPointTolerance);
        EXPECT_NEAR(a->normal.x, b->normal.x, 1e-4f);
        EXPECT_NEAR(a->normal.y, b->normal.y, 1e-4f);
    }
    // Guards against an empty test: if nearly every cast missed, the comparisons above would
    // hardly run.
    EXPECT_GT(hits, 20);
}

TEST_F(LinecastTest, CastsFollowATeleportedBody) {
    const BoxBody box = add_box_body(BodyType::kinematic_body, {3, 0}, {1, 1}, 1);
    ASSERT_TRUE(world.linecast({0, 0}, {10, 0}));
    // No step follows the move, so the casts below show that queries see the new position at once
    // and no longer find the old one.
    world.set_transform(box.body, {3, 5}, 0);
    EXPECT_FALSE(world.linecast({0, 0}, {10, 0}));
    const auto hit = world.linecast({0, 5}, {10, 5});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 2.5f, kPointTolerance);
}

TEST_F(LinecastTest, DisabledShapesAreNotHitAndSensorsAre) {
    const BoxBody wall = add_wall({3, 0}, {1, 1}, 1);
    world.set_shape_enabled(wall.shape, false);
    EXPECT_FALSE(world.linecast({0, 0}, {10, 0}));
    world.set_shape_enabled(wall.shape, true);
    EXPECT_TRUE(world.linecast({0, 0}, {10, 0}));

    BodyDef def;
    def.position = {0, 3};
    BoxShapeDef sensor;
    sensor.sensor = true;
    sensor.user = 7;
    world.add_box(world.create_body(def), sensor);
    // Runs straight up the y axis, away from the wall at x = 3, so only the sensor can be hit.
    const auto hit = world.linecast({0, 0}, {0, 10});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->shape_user, 7u);
}

TEST_F(LinecastTest, EqualFractionsAlwaysGoToTheSameShape) {
    add_wall({3, 0}, {1, 1}, 1);
    add_wall({3, 0}, {1, 1}, 2);  // exactly on top of the first
    // Both walls are met at the same fraction, so a tie rule has to choose. The one created first
    // is expected.
    ASSERT_EQ(world.linecast({0, 0}, {10, 0})->shape_user, 1u);
    // Reshaping Box2D's tree around them changes its walk, not the answer.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> coordinate(-20, 20);
    for (int i = 0; i < 40; ++i) {
        // The extra walls have centres at y = 25 or higher, so they never reach the casts near y =
        // 0 and can change only the tree.
        add_wall({coordinate(rng), coordinate(rng) + 45}, {1, 1}, 100 + i);
        ASSERT_EQ(world.linecast({0, 0}, {10, 0})->shape_user, 1u) << "after " << i;
        ASSERT_EQ(world.linecast({10, 0.1f}, {0, 0})->shape_user, 1u) << "after " << i;
    }
}

TEST_F(LinecastTest, SameWorldSameCastSameAnswer) {
    // The generator is created and seeded inside the lambda, so each call adds the same boxes in
    // the same order. Sharing one generator between the calls would give two different worlds.
    auto build = [](PhysicsWorld& target) {
        std::mt19937 rng(21);
        std::uniform_real_distribution<float> coordinate(-20, 20), size(0.2f, 3), angle(-3, 3);
        for (int i = 0; i < 60; ++i) {
            BodyDef def;
            def.position = {coordinate(rng), coordinate(rng)};
            def.angle = angle(rng);
            def.user = static_cast<std::uint64_t>(i);
            BoxShapeDef box;
            box.size = {size(rng), size(rng)};
            box.user = static_cast<std::uint64_t>(i);
            target.add_box(target.create_body(def), box);
        }
    };
    PhysicsWorld second{Vec2{}};
    build(world);
    build(second);
    std::mt19937 rng(22);
    std::uniform_real_distribution<float> coordinate(-25, 25);
    for (int i = 0; i < 500; ++i) {
        const Vec2 from{coordinate(rng), coordinate(rng)}, to{coordinate(rng), coordinate(rng)};
        const auto first = world.linecast(from, to);
        // Repeating the cast in the same world shows that a query leaves nothing behind that
        // alters the next one.
        const auto again = world.linecast(from, to);
        const auto other = second.linecast(from, to);
        ASSERT_EQ(first.has_value(), again.has_value());
        ASSERT_EQ(first.has_value(), other.has_value());
        if (!first) continue;
        EXPECT_EQ(first->shape_user, again->shape_user);
        EXPECT_EQ(first->point, again->point);
        EXPECT_EQ(first->shape_user, other->shape_user);
        EXPECT_EQ(first->point, other->point);
        EXPECT_EQ(first->normal, other->normal);
    }
}

TEST_F(LinecastTest, DegenerateSegments) {
    add_wall({0, 0}, {2, 2}, 1);
    EXPECT_FALSE(world.linecast({5, 0}, {5, 0}));
    // Crosses the face at x = 1, but the whole segment is only 7e-5 long, so the crossing is
    // within the tolerance of the end.
    EXPECT_FALSE(world.linecast({1 + 5e-5f, 0}, {1 - 2e-5f, 0})) << "shorter than the tolerance";
    // Capturing starts only now, so the text checked below comes from the two casts with
    // non-finite coordinates, which must log a message and report no hit.
    log::begin_capture();
    EXPECT_FALSE(world.linecast({NAN, 0}, {-5, 0}));
    EXPECT_TRUE(world.linecast_all({5, 0}, {INFINITY, 0}).empty());
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("line cast from (nan, 0)"), std::string::npos) << logged;
    EXPECT_NE(logged.find("must be finite"), std::string::npos) << logged;
}

}  // namespace
}  // namespace engine::physics::testing
