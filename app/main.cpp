// The design tool's program. The application shell is not built yet: until
// it is, the program says so and ends.
#include <cstdio>

int main()
{
    std::puts("pnf: the application shell is not built yet; run the tests to exercise the project core.");
    return 0;
}
