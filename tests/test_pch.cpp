// The object the test framework's precompiled headers are made for.
