// A library that lives among the drivers but exports no Plc_Name.
extern "C" __attribute__((visibility("default"))) int SomethingElse()
{
    return 42;
}
