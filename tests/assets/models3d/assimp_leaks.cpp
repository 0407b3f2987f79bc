// Some of Assimp's readers leave what they read behind when they give up on a broken file.
extern "C" const char* __lsan_default_suppressions() { return "leak:libassimp.so\n"; }
