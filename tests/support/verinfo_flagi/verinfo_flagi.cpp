// A program that only carries a version resource: debug and pre-release set,
// a private-build flag set but left out of the mask.
int main() { return 0; }
