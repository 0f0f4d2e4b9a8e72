// artgen OUTDIR: draws every generated image into OUTDIR and writes OUTDIR/art_index.json, the list
// of files written. Exit status 0 on success, 1 with a message on any failure.
#include "Art.h"
#include "Canvas.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTDIR\n");
        return 1;
    }
    // An exception from any drawing step skips the rest, including the index. Pictures saved
    // before it stay on disk.
    try {
        std::filesystem::path root = argv[1];
        artgen::drawCards(root);
        artgen::drawChips(root);
        artgen::drawTable(root);
        artgen::drawIcons(root);
        artgen::drawDigitSheets(root);
        artgen::drawSheetsAndFrames(root);
        artgen::writeDataFiles(root);
        artgen::drawSeatMarks(root);
        artgen::drawUpdateScreen(root);
        artgen::drawControls(root);
        artgen::drawPopups(root);
        artgen::drawTableView(root);
        artgen::drawRecordOverlay(root);
        artgen::drawOwner(root);
        artgen::drawPlayerCard(root);
        artgen::drawChat(root);
        artgen::drawPanels(root);
        artgen::drawAllIn(root);
        artgen::drawAllInProposals(root);
        // This has to follow every drawing call, because outputs() is read once here and a picture
        // saved later would be absent from the index. The temporary stream is closed at the end of
        // the statement.
        std::ofstream(root / "art_index.json") << nlohmann::json(artgen::outputs()).dump(1) << '\n';
        std::printf("artgen: %zu files in %s\n", artgen::outputs().size(), root.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    // Frees cairo's static caches so that leak checkers don't report them. Cairo requires that
    // none of its objects is still in use at this point, so no Canvas may outlive the try block.
    cairo_debug_reset_static_data();
    return 0;
}
