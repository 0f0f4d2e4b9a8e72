// UpdateManager: the hot update and its loading screen. Map of the module:
//   UpdateManager  (this file) the decision, the fetches, the network rule, the switch and the restart;
//   UpdateLayer    the full-screen layer: loading animation, progress bar, mobile-data prompt, toasts;
//   UpdateManifest the manifest "md5.txt" (parsing, what is pending, its size);
//   UpdateStage    the staging directory of a patch and the switch into the update root.
//
// The sign-in reply's patch record {patch_status, patch_file_list, patch_url_prefix, patch_md5sum,
// update_prompt} says whether an update is due (isUpdateDue). enterUIAfter starts it 0.5 s later:
// the local manifest (the packaged one copied into place when there is none), the staging directory
// "<writable>/download/<patch_md5sum>/", then the remote manifest; the files that differ from the
// installed ones and are not staged yet are fetched one by one, each kept only when its MD5 is the
// manifest's, into the staging directory. Over mobile data without Wi-Fi an optional patch of 2048 KB
// or more asks the player first; with no network at all the layer toasts and the update waits for the
// next sign-in. When nothing is pending the staged files are switched into the update root and the
// client restarts in process: every module is torn down and built anew, the socket stays open and the
// new run signs in on it at once.
//
// An update brings resources and data only: nothing downloaded is executed. Manifest paths are
// relative and stay inside the update root; the staging name must be 32 hex digits; only http(s)
// addresses are fetched and each file is capped at its manifest size. A fetch that fails or times out
// (30 s) is tried again 1 s later, and a file that fails its check at once, each at most MAX_RETRIES
// times in a row; then, on a manifest that does not pass, or on an update whose data files would not
// load (UpdateCheck, run on the staged files before the switch), the update is given up: the installed
// files stay in use and the start-up goes on to the desk as after a skip. An update switched in whose
// restart still fails is taken away by the entry (TexasApi::run starts the previous files) and given
// up too. A given-up patch is not
// fetched again before its name (patch_md5sum) changes or GIVEN_UP_SECONDS pass (kept in the key-value
// store under GIVEN_UP_KEY). The progress counts the files in place and reads 100% only once they are
// all switched in. The update root replaced by the switch stays until the restarted client has
// started once (UpdateRoot).
//
// One update per run of the entry: load() (from the start-up module's load) starts the module's state
// afresh. At most one HTTP request and one timer are open at a time. Frame-loop thread only; HTTP
// answers come through the shared HTTP client's poll on the frame loop.
#pragma once

#include "engine/core/Node.h"
#include "update/UpdateManifest.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class UpdateLayer;

class UpdateManager {
public:
    static constexpr const char* TAG = "UpdateManager";
    static constexpr int ZORDER = 10001;
    static constexpr float START_DELAY = 0.5f;
    static constexpr float FETCH_TIMEOUT = 30.f;
    static constexpr float RETRY_DELAY = 1.f;
    static constexpr int MAX_RETRIES = 5;
    static constexpr std::uint64_t PROMPT_KB = 2048;
    static constexpr std::size_t MANIFEST_MAX_BYTES = 4u << 20;
    static constexpr const char* GIVEN_UP_KEY = "HOT_UPDATE_GIVEN_UP";
    static constexpr double GIVEN_UP_SECONDS = 24 * 3600;

    enum Step { STEP_NONE = 0, STEP_MANIFEST = 1, STEP_FILE = 2 };

    // A fresh module state (aborting what an earlier run left open).
    static void load();

    static void initUI(const std::shared_ptr<eng::Node>& scene);
    static void removeUI();
    static void enterUIAfter();
    // Whether the patch record of the sign-in reply ({patch_status, ...}, maybe empty) starts an update:
    // not when this patch was given up less than GIVEN_UP_SECONDS ago (the wall clock).
    static bool isUpdateDue(const nlohmann::json& patch, bool alreadyUpdated, bool skippedOptional);
    // The update layer, while it exists.
    static std::shared_ptr<UpdateLayer> layer();

    // What the module is doing, for the frame loop's screenshots and the tests.
    static Step step();
    static int doneCount();
    static int totalCount();
    static const std::vector<UpdateManifest::Entry>& pendingList();
    static std::uint64_t pendingKB();
    // The progress bar's percent while it shows.
    static std::optional<int> progressPercent();
    // Whether the last update was given up.
    static bool gaveUp();

    // The MD5 of the local manifest's text, else of the packaged manifest's; "" when neither exists.
    static std::string manifestDigest();
};
