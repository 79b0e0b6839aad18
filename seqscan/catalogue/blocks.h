// Block sequences: the handlers of blocks.cpp.
#pragma once

void FOOTNOTE(), HEADEVEN(), HEADODD(), HEADBOTH(), FOOTEVEN(), FOOTODD(), FOOTBOTH(), COMMENT(), LEVEL1(), LEVEL2(),
    LEVEL3(), LEVEL4(), APPENDIX(), CONTENTS(), FIGURE(), TABLE();
