// The picture families of the art generator. Each function draws its family into the output root
// and records every file it writes (see Canvas::save). Paths are relative to the resource root.
#pragma once

#include <filesystem>

namespace artgen {

constexpr int kCardW = 120;
constexpr int kCardH = 168;

void drawCards(const std::filesystem::path& root);
void drawChips(const std::filesystem::path& root);
void drawTable(const std::filesystem::path& root);
void drawIcons(const std::filesystem::path& root);
void drawDigitSheets(const std::filesystem::path& root);
void drawSheetsAndFrames(const std::filesystem::path& root);
void writeDataFiles(const std::filesystem::path& root);
void drawSeatMarks(const std::filesystem::path& root);
void drawUpdateScreen(const std::filesystem::path& root);
void drawControls(const std::filesystem::path& root);
void drawPopups(const std::filesystem::path& root);
void drawTableView(const std::filesystem::path& root);
void drawRecordOverlay(const std::filesystem::path& root);
void drawOwner(const std::filesystem::path& root);
void drawPlayerCard(const std::filesystem::path& root);
void drawChat(const std::filesystem::path& root);
void drawPanels(const std::filesystem::path& root);
void drawAllIn(const std::filesystem::path& root);
void drawAllInProposals(const std::filesystem::path& root);

} // namespace artgen
