/*
 * Captures a small room of coloured walls into a cube texture and compares the result with
 * ordinary camera pictures, follows the blur down the mip levels and checks which textures and
 * post effect remain afterwards. The fixture builds the room and a grid that answers the capture's
 * state signal. Faces read back to memory go through a lookup written out in C++, and the same
 * directions go through a shader on the GPU, so the texel layout is checked both by hand and as a
 * program would sample it.
 */
#include "render_view/DeferredFixture.h"
#include "render_view/EngineFrame.h"

#include "render/engine/CubeMapCapture.h"
#include "render/engine/PictureFile.h"
#include "render/meshes/LineObject.h"

#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <array>
#include <cmath>

namespace {

constexpr int N = CubeMapCapture::FaceSize;

// Where the cube is captured: off the room's centre towards +Y, so the edge between the +Y
// and +X walls crosses face 0 above its middle.
const Ogre::Vector3 CapturePoint(0, 0.9f, 0);

// Channels are 0 or 1 throughout, so a wall can be recognised by which channels are lit and which
// are dark. White alone has all three lit.
const Ogre::ColourValue Red(1, 0, 0), Green(0, 1, 0), Blue(0, 0, 1), Yellow(1, 1, 0), Magenta(1, 0, 1),
    Cyan(0, 1, 1), White(1, 1, 1);

// The render system's cube lookup, written out: the face of the major axis and the texel
// at (s, t), t counting rows from the first one in memory.
Ogre::ColourValue cubeLookup(const std::array<Ogre::Image, 6>& faces, const Ogre::Vector3& d)
{
    // The direction need not have unit length, since the division by ma scales it, but it must not
    // be zero. Equal axes go to x first, then y. For example, (1, 0, 0.5) picks face 0 with sc
    // -0.5, tc 0 and ma 1, which in a face 256 wide is column 64, row 128.
    const Ogre::Vector3 a(std::abs(d.x), std::abs(d.y), std::abs(d.z));
    int face;
    float sc, tc, ma;
    if (a.x >= a.y && a.x >= a.z) {
        face = d.x > 0 ? 0 : 1;
        sc = d.x > 0 ? -d.z : d.z;
        tc = -d.y;
        ma = a.x;
    } else if (a.y >= a.z) {
        face = d.y > 0 ? 2 : 3;
        sc = d.x;
        tc = d.y > 0 ? d.z : -d.z;
        ma = a.y;
    } else {
        face = d.z > 0 ? 4 : 5;
        sc = d.z > 0 ? d.x : -d.x;
        tc = -d.y;
        ma = a.z;
    }
    const Ogre::Image& image = faces[size_t(face)];
    const int size = int(image.getWidth());
    // sc / ma runs from -1 to 1 with both ends included. At exactly 1 the product equals size, one
    // past the last texel, so it is pulled back to size - 1.
    const int column = std::min(int((sc / ma + 1) * 0.5f * float(size)), size - 1);
    const int row = std::min(int((tc / ma + 1) * 0.5f * float(size)), size - 1);
    return image.getColourAt(size_t(column), size_t(row), 0);
}

// Gives the largest distance in a single colour channel. Alpha takes no part: (0.5, 0, 0) against
// (0.4, 0.2, 0) is 0.2 whatever their alphas are.
float maxDifference(const Ogre::ColourValue& a, const Ogre::ColourValue& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A camera looks down its local -Z, so local Z is the reversed direction. The second cross product
// rebuilds local Y at right angles, so up may lean but must not be parallel to the direction,
// where the first product would be zero. Looking along +X with +Z up gives x = (0, -1, 0) and y =
// (0, 0, 1).
Ogre::Quaternion lookAlong(const Ogre::Vector3& direction, const Ogre::Vector3& up)
{
    const Ogre::Vector3 z = -direction;
    const Ogre::Vector3 x = up.crossProduct(z).normalisedCopy();
    return Ogre::Quaternion(x, z.crossProduct(x), z);
}

// The render system's own cube sampling along the directions of a camera's pixels, drawn
// into a texture of the face size: the directions the reflection programs look the cube up by.
class GpuCubeLookup {
public:
    explicit GpuCubeLookup(Ogre::Camera* camera)
    {
        auto program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram(
            "cubeLookupTest_p", Ogre::RGN_DEFAULT, "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
        // gl_FragCoord lies at pixel centres, so p agrees with the half-texel offsets in the
        // test's own loop: the first column of 256 gives 0.5 / 256 * 2 - 1, about -0.996. The
        // explicit level 0 keeps the sampler from choosing a smaller, blurred level by itself.
        program->setSource(R"(#version 330 core
uniform samplerCube env_map;
uniform vec3 forward;
uniform vec3 right;
uniform vec3 up;
uniform float size;
out vec4 fragColour;
void main()
{
    // Rows of the engine's textures run from the top.
    vec2 p = gl_FragCoord.xy / size * 2.0 - 1.0;
    fragColour = vec4(textureLod(env_map, forward + right * p.x - up * p.y, 0.0).rgb, 1.0);
}
)");
        program->load();
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create("cubeLookupTest", Ogre::RGN_DEFAULT);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setCullingMode(Ogre::CULL_NONE);
        pass->setVertexProgram("screen_quad_v");
        pass->setFragmentProgram("cubeLookupTest_p");
        // A sampler constant holds the index of a texture unit; 0 is the unit created just below,
        // into which look() puts the cube.
        pass->getFragmentProgramParameters()->setNamedConstant("env_map", 0);
        Ogre::TextureUnitState* unit = pass->createTextureUnitState();
        // Without filtering a sample is one texel, as in cubeLookup. Blending between neighbours
        // would count as a difference wherever two walls meet.
        unit->setTextureFiltering(Ogre::TFO_NONE);
        unit->setTextureAddressingMode(Ogre::TAM_CLAMP);
        material->load();
        m_quad = RenderEngine::instance()->createScreenQuadEntity("cubeLookupTest");
        m_target = Ogre::TextureManager::getSingleton().createManual(
            "cubeLookupTarget", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, N, N, 0, Ogre::PF_R8G8B8A8, Ogre::TU_RENDERTARGET);
        m_target->getBuffer()->getRenderTarget()->addViewport(camera);
    }
    ~GpuCubeLookup()
    {
        ViewGlobals::sceneManager()->destroyEntity(m_quad);
        m_target->getBuffer()->getRenderTarget()->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove(m_target);
    }

    // Draws the cube as a camera with a 90 degree view would see it. The three vectors must have
    // unit length and stand at right angles, as only then do the corners of the quad fall on the
    // corners of that view. The cube and the vectors are replaced on each call, so one object
    // serves all views.
    Ogre::Image look(const Ogre::TexturePtr& cube, const Ogre::Vector3& forward, const Ogre::Vector3& right,
                     const Ogre::Vector3& up)
    {
        Ogre::Pass* pass = DeferringPostEffect::firstPass(m_quad);
        pass->getTextureUnitState(0)->setTexture(cube);
        const Ogre::GpuProgramParametersSharedPtr params = pass->getFragmentProgramParameters();
        params->setNamedConstant("forward", forward);
        params->setNamedConstant("right", right);
        params->setNamedConstant("up", up);
        params->setNamedConstant("size", float(N));
        Ogre::RenderSystem* system = Ogre::Root::getSingleton().getRenderSystem();
        // The quad is drawn outside any render target update, so the frame is opened and closed by
        // hand around it.
        system->_beginFrame();
        RenderEngine::bindTextureViewport(m_target);
        RenderEngine::instance()->drawEntityDirect(m_quad);
        system->_endFrame();
        Ogre::Image image(Ogre::PF_BYTE_RGBA, N, N);
        m_target->getBuffer()->blitToMemory(image.getPixelBox());
        return image;
    }

private:
    Ogre::Entity* m_quad = nullptr;
    Ogre::TexturePtr m_target;
};

// A closed room of six walls of distinct colours, 4 m wide about the origin, with a white
// marker on the +X wall towards +Y; a grid that hides while a capture runs, as the view's
// helpers do.
class CubeMapCaptureGlTest : public DeferredFixture
{
protected:
    void SetUp() override
    {
        DeferredFixture::SetUp();
        // t is the wall thickness and s the wall width. Centres lie t / 2 beyond 2, which puts the
        // inner faces at exactly 2: the +X wall runs from 2.0 to 2.2. A width of 4.4 reaches 2.2
        // either way, so the walls overlap in the corners and leave no gap.
        const float t = 0.2f, s = 4.4f;
        add(Ogre::Vector3(2 + t / 2, 0, 0), Ogre::Vector3(t, s, s), objectMaterial(Red));
        add(Ogre::Vector3(-2 - t / 2, 0, 0), Ogre::Vector3(t, s, s), objectMaterial(Green));
        add(Ogre::Vector3(0, 2 + t / 2, 0), Ogre::Vector3(s, t, s), objectMaterial(Blue));
        add(Ogre::Vector3(0, -2 - t / 2, 0), Ogre::Vector3(s, t, s), objectMaterial(Yellow));
        add(Ogre::Vector3(0, 0, 2 + t / 2), Ogre::Vector3(s, s, t), objectMaterial(Magenta));
        add(Ogre::Vector3(0, 0, -2 - t / 2), Ogre::Vector3(s, s, t), objectMaterial(Cyan));
        add(Ogre::Vector3(1.95f, 1.5f, 0), Ogre::Vector3(0.1f, 0.3f, 0.3f), objectMaterial(White));

        std::vector<Ogre::Vector3> lines;
        // Seven lines along Y, from x -1.5 to 1.5 in steps of 0.5, lying 0.1 above the inner face
        // of the floor wall at z -2.
        for (int i = -3; i <= 3; ++i) {
            lines.emplace_back(float(i) * 0.5f, -1.8f, -1.9f);
            lines.emplace_back(float(i) * 0.5f, 1.8f, -1.9f);
        }
        grid = std::make_unique<LineObject>(lines);
        grid->setColour(Ogre::ColourValue::Black);
        // Connected last, because the handler uses the grid.
        CubeMapCapture::captureStateChanged.connect(this, &CubeMapCaptureGlTest::onCaptureState);
    }

    void TearDown() override
    {
        // Disconnected before the grid goes, since a state signal arriving after that would reach
        // a null pointer.
        CubeMapCapture::captureStateChanged.disconnect(this, &CubeMapCaptureGlTest::onCaptureState);
        grid.reset();
        DeferredFixture::TearDown();
    }

    // Records each state for the tests and shows the grid for state 1 alone; any other value hides
    // it.
    void onCaptureState(int state)
    {
        states.push_back(state);
        grid->setVisible(state == 1);
    }

    // The image takes its size from the level's own buffer, so the texels arrive one to one and
    // are not scaled on the way.
    static Ogre::Image level(const Ogre::TexturePtr& cube, int face, int mip)
    {
        Ogre::HardwarePixelBuffer& buffer = *cube->getBuffer(size_t(face), size_t(mip));
        Ogre::Image image(Ogre::PF_BYTE_RGBA, buffer.getWidth(), buffer.getHeight());
        buffer.blitToMemory(image.getPixelBox());
        return image;
    }

    std::array<Ogre::Image, 6> faces(const Ogre::TexturePtr& cube, int mip = 0)
    {
        std::array<Ogre::Image, 6> images;
        for (int face = 0; face < 6; ++face)
            images[size_t(face)] = level(cube, face, mip);
        return images;
    }

    std::unique_ptr<LineObject> grid;
    std::vector<int> states;
};

// Each camera picture is compared pixel by pixel with the cube, first through cubeLookup and then
// through the GPU. A face that was swapped, turned or mirrored would put the wrong wall colour at
// many pixels.
TEST_F(CubeMapCaptureGlTest, FacesMatchCameraViewsLookedUpByDirection)
{
    CubeMapCapture* capture = CubeMapCapture::instance();
    const Ogre::TexturePtr cube = capture->createCubeTexture();
    EXPECT_EQ(cube->getTextureType(), Ogre::TEX_TYPE_CUBE_MAP);
    // Ogre's count leaves out the full-size level, so 8 means nine levels in all. The capture
    // fills the smaller ones itself, and automatic mipmaps would put plain averages in their
    // place.
    EXPECT_EQ(cube->getNumMipmaps(), 8u);
    EXPECT_EQ(cube->getUsage() & Ogre::TU_AUTOMIPMAP, 0);
    capture->capture(cube, CapturePoint);
    EXPECT_EQ(capture->lastCapture(), cube);
    EXPECT_EQ(capture->lastPosition(), CapturePoint);
    std::array<Ogre::Image, 6> sharp = faces(cube);
    for (int face = 0; face < 6; ++face)
        EXPECT_TRUE(savePicture(sharp[size_t(face)],
                                HOMEDESIGN_ARTEFACT_DIR "/cube_face" + QString::number(face) + ".png"));

    // Six plain cameras at the capture point, none turned like the capture's faces.
    Ogre::Camera* camera = scene->createCamera("cubeCheckCamera");
    camera->setNearClipDistance(0.01f);
    camera->setFarClipDistance(100);
    camera->setAspectRatio(1);
    // With 90 degrees and aspect 1 the picture's edges lie at -1 and 1 on a plane one unit ahead.
    // That is why direction + right * x + up * y, with x and y in that range, gives the ray
    // through a pixel.
    camera->setFOVy(Ogre::Radian(Ogre::Math::HALF_PI));
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(CapturePoint);
    node->attachObject(camera);
    Ogre::TexturePtr view = Ogre::TextureManager::getSingleton().createManual(
        "cubeCheckTarget", "Deferred", Ogre::TEX_TYPE_2D, N, N, 0, Ogre::PF_R8G8B8A8, Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* viewTarget = view->getBuffer()->getRenderTarget();
    // The test draws this target itself, once for each orientation.
    viewTarget->setAutoUpdated(false);
    viewTarget->setDepthBufferPool(7);
    viewTarget->addViewport(camera)->setOverlaysEnabled(false);
    DeferringPostEffect check(viewTarget, camera, N, N, true);
    // Ambient occlusion and anti-aliasing work from neighbouring pixels on the screen, so they
    // could colour the same wall point differently from one view to the next.
    check.setSsaoEnabled(false);
    check.setSmaaEnabled(false);
    check.setSimpleMode(true);
    check.setSunLight(ViewGlobals::sun);
    check.activate();
    // The grid shows again after the capture; it is looked for in the faces on its own.
    grid->setVisible(false);

    // Z serves as up for the four level views. The two vertical ones need another axis, as Z would
    // be parallel to their direction and lookAlong would have no sideways axis.
    const std::pair<Ogre::Vector3, Ogre::Vector3> views[] = {
        {Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Z},         {Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::UNIT_Z},
        {Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z},         {Ogre::Vector3::NEGATIVE_UNIT_Y, Ogre::Vector3::UNIT_Z},
        {Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_Y},         {Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::UNIT_X},
    };
    GpuCubeLookup gpu(camera);
    int index = 0;
    for (const auto& [direction, up] : views) {
        SCOPED_TRACE(direction);
        node->setOrientation(lookAlong(direction, up));
        // Brings the node's derived orientation up to date at once, so the update below draws with
        // the new direction.
        node->_update(true, false);
        viewTarget->update(false);
        Ogre::Image picture = read(view, Ogre::PF_BYTE_RGBA);
        EXPECT_TRUE(savePicture(picture, HOMEDESIGN_ARTEFACT_DIR "/cube_check" + QString::number(index++) + ".png"));
        // The same axis as the x in lookAlong: +X with +Z up gives (0, -1, 0) in both.
        const Ogre::Vector3 right = direction.crossProduct(up);
        Ogre::Image difference(Ogre::PF_BYTE_RGBA, N, N);
        int off = 0;
        for (int row = 0; row < N; ++row) {
            for (int column = 0; column < N; ++column) {
                // Pixel centres mapped to -1..1. Row 0 is the top of the picture, so y starts just
                // below 1 and falls while x rises.
                const float x = (float(column) + 0.5f) / N * 2 - 1;
                const float y = 1 - (float(row) + 0.5f) / N * 2;
                const Ogre::ColourValue looked = cubeLookup(sharp, direction + right * x + up * y);
                const bool differs = maxDifference(looked, picture.getColourAt(size_t(column), size_t(row), 0)) > 8.0f / 255;
                off += differs;
                // White marks a mismatch; matching pixels keep the looked-up colour, dimmed to
                // 0.3, so the place in the room can still be recognised.
                difference.setColourAt(differs ? Ogre::ColourValue::White : looked * 0.3f, size_t(column), size_t(row), 0);
            }
        }
        // One pixel in a hundred may differ, 655 of 65536 for a face 256 wide. Near the line where
        // two walls meet, a small rounding difference is enough to pick the other wall.
        EXPECT_LE(off, N * N / 100);
        // index has already moved on, so index - 1 gives the difference picture the number of its
        // cube_check picture.
        if (off > N * N / 100)
            EXPECT_TRUE(savePicture(difference,
                                    HOMEDESIGN_ARTEFACT_DIR "/cube_check_diff" + QString::number(index - 1) + ".png"));

        // The same through the render system's sampler.
        Ogre::Image sampled = gpu.look(cube, direction, right, up);
        off = 0;
        for (size_t row = 0; row < N; ++row) {
            for (size_t column = 0; column < N; ++column)
                off += maxDifference(sampled.getColourAt(column, row, 0), picture.getColourAt(column, row, 0)) > 8.0f / 255;
        }
        EXPECT_LE(off, N * N / 100) << "sampled";
        if (off > N * N / 100)
            EXPECT_TRUE(savePicture(sampled,
                                    HOMEDESIGN_ARTEFACT_DIR "/cube_check_sampled" + QString::number(index - 1) + ".png"));
    }
    // The viewport refers to the camera, so it is removed before the camera is destroyed.
    viewTarget->removeAllViewports();
    Ogre::TextureManager::getSingleton().remove(view);
    scene->destroySceneNode(node);
    scene->destroyCamera(camera);

    // Walls by direction, and the marker towards +Y in the upper half of face 0.
    const std::pair<Ogre::Vector3, Ogre::ColourValue> walls[] = {
        {Ogre::Vector3::UNIT_X, Red},     {Ogre::Vector3::NEGATIVE_UNIT_X, Green},
        {Ogre::Vector3::NEGATIVE_UNIT_Y, Yellow}, {Ogre::Vector3::UNIT_Z, Magenta},
        {Ogre::Vector3::NEGATIVE_UNIT_Z, Cyan},   {Ogre::Vector3(-0.2f, 1, 0.3f), Blue},
    };
    for (const auto& [direction, colour] : walls) {
        const Ogre::ColourValue c = cubeLookup(sharp, direction);
        SCOPED_TRACE(direction);
        // Lit: the wall's own channels clearly above the others.
        for (int channel = 0; channel < 3; ++channel) {
            // The gap between 0.25 and 0.4 leaves room for lighting: a wall may be darker than its
            // material, but its lit and unlit channels must stay clearly apart.
            if (colour[channel] > 0)
                EXPECT_GT(c[channel], 0.4f) << c;
            else
                EXPECT_LT(c[channel], 0.25f) << c;
        }
    }
    // The mean row tells which half holds the marker. Its front, at x 1.9, lies 0.45 to 0.75
    // towards +Y from the capture point, which in a face 256 high is about rows 77 to 98. A face
    // stored upside down would put it below the middle.
    double rows = 0;
    int markerPixels = 0;
    for (int row = 0; row < N; ++row) {
        for (int column = 0; column < N; ++column) {
            const Ogre::ColourValue c = sharp[0].getColourAt(size_t(column), size_t(row), 0);
            if (c.g > 0.3f && c.b > 0.3f && c.r > 0.3f) {
                rows += row;
                ++markerPixels;
            }
        }
    }
    ASSERT_GT(markerPixels, 100);
    EXPECT_LT(rows / markerPixels, N / 2.0);
}

TEST_F(CubeMapCaptureGlTest, HelpersHideWhileTheFacesRender)
{
    CubeMapCapture* capture = CubeMapCapture::instance();
    const Ogre::TexturePtr cube = capture->createCubeTexture();
    ASSERT_TRUE(grid->isVisible());
    capture->capture(cube, CapturePoint);
    // One pair for the whole capture, not one for each face: 0 before the faces are drawn and 1
    // once they are done.
    EXPECT_EQ(states, (std::vector<int>{0, 1}));
    EXPECT_TRUE(grid->isVisible());
    // The grid lies on the floor below the capture point: black lines across the cyan.
    const Ogre::Image floorFace = level(cube, 5, 0);
    int dark = 0;
    for (size_t y = 0; y < N; ++y) {
        for (size_t x = 0; x < N; ++x) {
            const Ogre::ColourValue c = floorFace.getColourAt(x, y, 0);
            // Face 5 looks down at the cyan floor and, as the capture point is nearer +Y, at a
            // strip of the blue wall. Both are bright in blue, so a texel dark in green and blue
            // belongs to a line.
            dark += c.g < 0.2f && c.b < 0.2f;
        }
    }
    EXPECT_EQ(dark, 0);
    // The main view draws it again.
    effect->activate();
    ViewGlobals::setCameraPosition(CapturePoint);
    // Tilted slightly, because a view straight down would be parallel to the Z axis and leave the
    // camera's turn about its own direction undefined.
    ViewGlobals::setCameraDirection(Ogre::Vector3(0.001f, 0, -1));
    Ogre::Image shown = render();
    EXPECT_TRUE(savePicture(shown, HOMEDESIGN_ARTEFACT_DIR "/cube_grid_after.png"));
    dark = 0;
    for (size_t y = 0; y < shown.getHeight(); ++y) {
        for (size_t x = 0; x < shown.getWidth(); ++x) {
            const Ogre::ColourValue c = shown.getColourAt(x, y, 0);
            dark += c.g < 0.2f && c.b < 0.2f;
        }
    }
    // The same darkness test now has to find the lines, which shows that the zero above came from
    // hiding the grid and not from a test that cannot see it.
    EXPECT_GT(dark, 1000);
}

TEST_F(CubeMapCaptureGlTest, EveryLevelIsFilledAndBlursMoreFurtherDown)
{
    CubeMapCapture* capture = CubeMapCapture::instance();
    const Ogre::TexturePtr cube = capture->createCubeTexture();
    // Transparent black everywhere first: every texel the capture writes is opaque.
    for (int face = 0; face < 6; ++face) {
        for (int mip = 0; mip <= CubeMapCapture::PrefilterLevels; ++mip) {
            Ogre::HardwarePixelBuffer& buffer = *cube->getBuffer(size_t(face), size_t(mip));
            Ogre::Image clear(Ogre::PF_BYTE_RGBA, buffer.getWidth(), buffer.getHeight());
            std::fill_n(clear.getData(), clear.getSize(), Ogre::uchar(0));
            buffer.blitFromMemory(clear.getPixelBox());
        }
    }
    capture->capture(cube, CapturePoint);
    for (int face = 0; face < 6; ++face) {
        for (int mip = 0; mip <= CubeMapCapture::PrefilterLevels; ++mip) {
            Ogre::Image image = level(cube, face, mip);
            // Each level halves the one above: 256 >> 3 is 32.
            ASSERT_EQ(image.getWidth(), size_t(N >> mip));
            size_t empty = 0;
            for (size_t y = 0; y < image.getHeight(); ++y)
                for (size_t x = 0; x < image.getWidth(); ++x)
                    empty += image.getColourAt(x, y, 0).a < 1.0f;
            EXPECT_EQ(empty, 0u) << "face " << face << " level " << mip;
            if (face == 0)
                EXPECT_TRUE(savePicture(image,
                                        HOMEDESIGN_ARTEFACT_DIR "/cube_face0_level" + QString::number(mip) + ".png"));
        }
    }
    // The +Y face sees the blue wall alone; face 0 crosses from the blue wall into the red
    // one above its middle.
    const Ogre::ColourValue flat = level(cube, 2, 0).getColourAt(N / 2, N / 2, 0);
    std::vector<float> widths;
    for (int mip = 0; mip <= CubeMapCapture::PrefilterLevels; ++mip) {
        SCOPED_TRACE(mip);
        Ogre::Image image = level(cube, 2, mip);
        const size_t size = image.getWidth();
        // Sharp up to the middle levels, whose lobes stay on the one wall.
        if (mip <= 4) {
            EXPECT_LE(maxDifference(image.getColourAt(size / 2, size / 2, 0), flat), 4.0f / 255);
        }
        image = level(cube, 0, mip);
        // Down a column clear of the marker: the share of texels between the two colours.
        int between = 0;
        for (size_t y = 0; y < size; ++y) {
            // A quarter of the way across face 0 meets the +X wall at about z 1, while the marker
            // ends at z 0.15. The column passes from the blue wall to the red one at roughly 0.22
            // of its height.
            const Ogre::ColourValue c = image.getColourAt(size / 4, y, 0);
            // Blue's share of red and blue does not depend on brightness: 0 on the red wall, 1 on
            // the blue one, 0.5 for an even mix. The lower bound avoids dividing by zero on a
            // black texel.
            const float blue = c.b / std::max(c.r + c.b, 1e-3f);
            between += blue > 0.1f && blue < 0.9f;
        }
        // Kept as a share of the height so that levels of different size compare: 8 texels of 256
        // and 2 of 64 are both 0.03125.
        widths.push_back(float(between) / float(size));
        if (mip > 0) {
            EXPECT_GE(widths[size_t(mip)], widths[size_t(mip) - 1]);
        }
    }
    EXPECT_EQ(widths[0], 0.0f);
    // Wider than the texel or two that plain averaging into smaller levels would blur.
    EXPECT_GT(widths[1], 4.0f / 256);
    EXPECT_GT(widths[4], widths[1] * 4);
}

TEST_F(CubeMapCaptureGlTest, CapturesReuseTheirTargetsAndTheViewTakesOverAgain)
{
    // Counted before the capture object is first asked for, so the last line can show that its
    // textures are gone again.
    const size_t before = textureCount();
    CubeMapCapture* capture = CubeMapCapture::instance();
    Ogre::TexturePtr cube = capture->createCubeTexture();
    capture->capture(cube, CapturePoint);
    const size_t once = textureCount();
    Ogre::Camera* camera = capture->camera();
    const std::string target = capture->faceTarget()->getName();
    // A second capture from another point has to move the same camera and draw into the same
    // target; new textures would raise the count.
    capture->capture(cube, CapturePoint + Ogre::Vector3(0.5f, 0, 0));
    EXPECT_EQ(textureCount(), once);
    EXPECT_EQ(capture->camera(), camera);
    EXPECT_EQ(capture->faceTarget()->getName(), target);
    EXPECT_EQ(capture->lastPosition(), CapturePoint + Ogre::Vector3(0.5f, 0, 0));

    // A capture leaves its own post effect active. The engine's next frame has to put its own
    // back, or the window would go on being drawn by the capture's.
    EXPECT_EQ(DeferringPostEffect::active(), capture->postEffect());
    Ogre::Image shown = nextEngineFrame();
    EXPECT_TRUE(savePicture(shown, HOMEDESIGN_ARTEFACT_DIR "/cube_next_frame.png"));
    EXPECT_EQ(DeferringPostEffect::active(), RenderEngine::instance()->postEffect());
    // The room's magenta top, seen from above.
    const Ogre::ColourValue top = at(shown, Ogre::Vector2(400, 300));
    EXPECT_GT(top.r, 0.4f);
    EXPECT_GT(top.b, 0.4f);
    EXPECT_LT(top.g, 0.25f);

    CubeMapCapture::destroy();
    EXPECT_EQ(CubeMapCapture::existing(), nullptr);
    // The cube is its owner's to remove.
    Ogre::TextureManager::getSingleton().remove(cube);
    cube.reset();
    EXPECT_EQ(textureCount(), before);
}

} // namespace
