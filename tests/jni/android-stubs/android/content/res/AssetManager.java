package android.content.res;

// Stands for the package's asset manager; a desktop JVM has no native one behind it.
public final class AssetManager {}
