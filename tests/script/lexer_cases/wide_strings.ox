L"x" @L"x"
