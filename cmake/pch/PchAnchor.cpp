// The precompiled-header holders need one source of their own; the headers come in through the build.
