// Page layout and column sequences: the handlers of layout.cpp.
#pragma once

void FONT(), COLOR(), HARDPAGE(), SOFTPAGE(), NEED(), PAGENUM(), PGNMFORM(), SOFTCOL(), HARDCOL(), NCOL(), EVENPOFF(),
    ODDPOFF(), HEADOFF(), FOOTOFF(), COLUMNS(), LPERPAGE(), HEIGHT(), TRAY(), LEV1NUM();
