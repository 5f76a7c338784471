/*
 * Fills a freshly made asset object from its JSON text: the text is parsed, required to be an
 * object, then read member by member through the object's type info. The context supplies the
 * text, the name and the source used in error messages.
 */
#include "engine/render/AssetLoading.h"

#include "engine/assets/ContentException.h"
#include "engine/assets/ContentReferences.h"
#include "engine/json/FieldReader.h"
#include "engine/json/Json.h"

namespace Engine::Detail {

void ReadAssetMembers(AssetLoadContext& context, Object& asset) {
    const String text = context.ReadText();
    const JsonValue document = Json::Parse(text.view(), context.source());
    if (!document.is_object()) {
        throw ContentException(context.source() + ": asset '" + context.entry().address +
                               "' must be a JSON object, found " + Json::Describe(document) + ".");
    }
    asset.name(context.name());
    // Publishing has to stay between naming the asset and reading its members, since the reader
    // resolves asset references while it runs.
    context.Publish(SharedFrom(&asset));
    ContentReferences references(&context);
    FieldReader reader(context.source(), &references);
    reader.strict(true);
    const TypeInfo& type = asset.GetType();
    reader.ReadMembers(type, type.FromObject(&asset), document);
}

} // namespace Engine::Detail
