#pragma once

#include "SongImporter.h"

// The import library behind the window's seam.
SongImporter librarySongImporter();
