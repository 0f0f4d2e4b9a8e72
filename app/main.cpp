// The desktop executable: later runs the client's frame loop against the local server.
#include <cstdio>

int main() {
    std::puts("texas: the engine is not built yet");
    return 0;
}
