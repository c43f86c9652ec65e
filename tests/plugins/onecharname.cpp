// A library whose Plc_Name is too short to be a driver's.
extern "C" __attribute__((visibility("default"))) const char* Plc_Name()
{
    return "X";
}
