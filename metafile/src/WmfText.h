#pragma once

// STD
#include <vector>

// Qt
#include <QByteArray>
#include <QString>

// Local
#include "WmfDocument.h"

namespace pictorn::wmf {

// One character of a text record: its text and how many bytes it took.
struct TextChar {
    QString text;
    int bytes = 1;
};

// Splits a text record's bytes into characters of the font's character set
// (one or two bytes each) and decodes them. Text in the Symbol font comes out
// as the Unicode characters its glyphs show.
std::vector<TextChar> DecodeText(const QByteArray& bytes, const Font& font);

// The font's face name as Unicode.
QString FaceName(const Font& font);

// The family to ask the font system for: a Windows family that is not
// installed is replaced with an installed one of its kind (serif, sans,
// monospace, Japanese gothic or mincho).
QString FamilyFor(const Font& font);

// True for picture fonts (Wingdings and the like) whose glyphs we cannot
// reproduce; drawing their bytes as letters would show nonsense.
bool IsPictureFont(const Font& font);

} // namespace pictorn::wmf
