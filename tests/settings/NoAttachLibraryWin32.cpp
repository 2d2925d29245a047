// A DLL that loads but lacks SkinH_AttachRes: what applySkin must refuse quietly.

extern "C" __declspec(dllexport) int SkinH_Detach() {
    return 0;
}
