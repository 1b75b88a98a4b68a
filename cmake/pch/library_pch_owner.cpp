// The owner of the libraries' precompiled header holds no code of its own.
