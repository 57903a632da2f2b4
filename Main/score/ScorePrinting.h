// The score on paper, through Qt's print dialog: each page as the score's drawing makes it.
#pragma once

#include "kelvane/score/ScoreLayout.h"

#include <QString>

class QWidget;

// Asks which printer and pages, and prints them.
void printScore(QWidget* owner, const kelvane::score::ScoreLayout& layout, const QString& title);
