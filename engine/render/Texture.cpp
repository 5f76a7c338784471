/*
 * Creates textures from code or content and guards their sizes. New goes through the checked
 * setters, so a bad argument throws before a texture is returned; loaded fields bypass those
 * setters, and LoadAsset checks the size afterwards. A render texture also has a created flag,
 * which Create sets once there is a size.
 */
#include "engine/render/Texture.h"

#include "engine/assets/AssetKinds.h"
#include "engine/assets/ContentException.h"
#include "engine/render/AssetLoading.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Texture, "Engine") {
    type.Field("width", &Texture::m_Width, FieldAccess::Protected);
    type.Field("height", &Texture::m_Height, FieldAccess::Protected);
    type.Field("filterMode", &Texture::m_FilterMode, FieldAccess::Protected);
    type.Field("wrapMode", &Texture::m_WrapMode, FieldAccess::Protected);
}
ENGINE_DEFINE_TYPE(Texture2D, "Engine") {}
ENGINE_DEFINE_TYPE(RenderTexture, "Engine") {
    type.Field("depth", &RenderTexture::m_Depth, FieldAccess::Private);
    type.Field("format", &RenderTexture::m_Format, FieldAccess::Private);
}

namespace {
// Registers the Texture2D loader as a side effect of initialising the constant.
[[maybe_unused]] const bool kTextureKind = (AssetKinds::Register<Texture2D>(&Texture2D::LoadAsset), true);

void CheckSize(int32_t value, const char* what) {
    if (value < 1) throw ArgumentException(String("A texture's ") + what + " must be at least 1, not " + std::to_string(value) + ".");
}
} // namespace

void Texture::width(int32_t value) {
    // Checked before the store, so a rejected value leaves the old width in place.
    CheckSize(value, "width");
    m_Width = value;
}

void Texture::height(int32_t value) {
    CheckSize(value, "height");
    m_Height = value;
}

std::shared_ptr<Texture2D> Texture2D::New(int32_t width, int32_t height) {
    auto made = std::make_shared<Texture2D>();
    made->name("");
    made->width(width);
    made->height(height);
    return made;
}

std::shared_ptr<Object> Texture2D::LoadAsset(AssetLoadContext& context) {
    auto made = Detail::LoadRegisteredAsset<Texture2D>(context);
    // Both members start at 0, so content that omits either one is refused here.
    if (made->m_Width < 1 || made->m_Height < 1) {
        throw ContentException(context.source() + ": texture '" + context.entry().address +
                               "' needs a width and a height of at least 1.");
    }
    return made;
}

std::shared_ptr<RenderTexture> RenderTexture::New(int32_t width, int32_t height, int32_t depth,
                                                  RenderTextureFormat format) {
    auto made = std::make_shared<RenderTexture>();
    made->name("");
    made->width(width);
    made->height(height);
    made->depth(depth);
    made->format(format);
    return made;
}

void RenderTexture::depth(int32_t value) {
    // 0 is accepted; 20, for example, throws and m_Depth keeps its former value.
    if (value != 0 && value != 16 && value != 24 && value != 32) {
        throw ArgumentException("A render texture's depth buffer has 0, 16, 24 or 32 bits, not " + std::to_string(value) + ".");
    }
    m_Depth = value;
}

bool RenderTexture::Create() {
    // A default-constructed RenderTexture still has size 0 and stops here, while one from New
    // passes. A second call on a created one just sets the flag again.
    if (m_Width < 1 || m_Height < 1) {
        throw InvalidOperationException("A render texture needs a size before it is created.");
    }
    created_ = true;
    return true;
}

} // namespace Engine
