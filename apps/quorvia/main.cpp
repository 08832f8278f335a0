#include "engine/core/Engine.h"
int main() { qv::Engine e; e.RunFrames(10, 0.02f); return 0; }
