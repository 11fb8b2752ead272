// Mesh: checked triangle lists and the recalculated normals and bounds.
#include "engine/gfx/Mesh.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using engine::Mesh;

namespace {

// Two triangles folded along the x axis: one in the z = 0 plane, one in the y = 0 plane.
Mesh foldedQuad()
{
    Mesh mesh;
    mesh.setPositions({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, -1 } });
    EXPECT_TRUE(mesh.setTriangles({ 0, 1, 2, 0, 1, 3 }));
    return mesh;
}

} // namespace

TEST(Mesh, RefusesTriangleListsThatDoNotFit)
{
    Mesh mesh = foldedQuad();
    EXPECT_FALSE(mesh.setTriangles({ 0, 1 }));
    EXPECT_FALSE(mesh.setTriangles({ 0, 1, 4 }));
    EXPECT_FALSE(mesh.setNormals({ { 0, 0, 1 } }));
    EXPECT_EQ(mesh.triangleCount(), 2u);
    // Fewer positions drop the triangles that point past them.
    mesh.setPositions({ { 0, 0, 0 } });
    EXPECT_TRUE(mesh.indices().empty());
}

TEST(Mesh, NormalsAverageTheTrianglesOfEachVertex)
{
    Mesh mesh = foldedQuad();
    mesh.setPositions({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, -1 }, { 5, 5, 5 } });
    ASSERT_TRUE(mesh.setTriangles({ 0, 1, 2, 0, 1, 3 }));
    mesh.recalculateNormals();
    const auto& n = mesh.normals();
    ASSERT_EQ(n.size(), 5u);
    EXPECT_NEAR(n[2].z, 1.0f, 1e-6f);
    EXPECT_NEAR(n[3].y, 1.0f, 1e-6f);
    // The shared edge's vertices lie halfway between both faces.
    EXPECT_NEAR(n[0].y, n[0].z, 1e-6f);
    EXPECT_NEAR(glm::length(n[0]), 1.0f, 1e-6f);
    // Unused vertex.
    EXPECT_EQ(n[4], glm::vec3(0.0f));
}

TEST(Mesh, BoundsEncloseEveryPosition)
{
    Mesh mesh = foldedQuad();
    mesh.recalculateBounds();
    EXPECT_EQ(mesh.bounds().min(), glm::vec3(0, 0, -1));
    EXPECT_EQ(mesh.bounds().max(), glm::vec3(1, 1, 0));
    mesh.clear();
    mesh.recalculateBounds();
    EXPECT_EQ(mesh.bounds(), engine::Bounds {});
}
