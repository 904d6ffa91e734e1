// A program that needs a DLL of its own beside it, and that DLL: the install
// step's check must refuse the program (tests/windows/CMakeLists.txt).
#ifdef BUILDING_THE_DLL
extern "C" __declspec(dllexport) int beside_the_program()
{
    return 1;
}
#else
extern "C" __declspec(dllimport) int beside_the_program();

int main()
{
    return beside_the_program();
}
#endif
