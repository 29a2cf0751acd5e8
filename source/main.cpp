// Process entry of the game. The game's start-up (window, asset libraries,
// the main sprite and the first state) is added as the layers below it land;
// until then the program reports what it is and exits cleanly.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("BrindlecastTavrel 0.1.0\n");
      return 0;
    }
  }
  std::printf("BrindlecastTavrel: the game's start-up is not built yet.\n");
  return 0;
}
