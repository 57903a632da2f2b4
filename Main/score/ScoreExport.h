// The score written to the files the user names: a PDF of all pages, or an SVG or PNG of each page, as
// kelvane-score writes them. Each file is written whole or not at all.
#pragma once

#include "kelvane/score/ScoreLayout.h"

#include <QString>

class QWidget;

// Asks for a file, offering the tune's name in the folder given, and writes the score there; says
// what went wrong in a message box. The files written, or none.
QStringList exportScore(QWidget* owner, const kelvane::score::ScoreLayout& layout, const QString& title,
                        const QString& offeredPath);
