#pragma once
// ResultsScene: the results screen's scene document in the content catalogue
// ("Scenes/Results", reported as "Results"). Setting the content root
// registers every catalogue scene; Register registers this one again, so that
// it replaces a stand-in registered from code under the same name or key.
namespace DM {

class ResultsScene {
public:
    // The catalogue address of the document (the transitioner's key for scene 4).
    static constexpr const char* Key = "Scenes/Results";

    ResultsScene() = delete;

    // InvalidOperationException when the catalogue has no scene at Key or it
    // reports another name than the transitioner expects of scene 4.
    static void Register();
};

} // namespace DM
