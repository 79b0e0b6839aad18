// Ruler line: the handlers of ruler.cpp.
#pragma once

void RULER();
