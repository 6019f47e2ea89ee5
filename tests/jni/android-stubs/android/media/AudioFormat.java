package android.media;

public final class AudioFormat {
    public static final int ENCODING_PCM_16BIT = 2;
    public static final int CHANNEL_OUT_STEREO = 12;
    final int rate, encoding, channels;

    private AudioFormat(int rate, int encoding, int channels) {
        this.rate = rate;
        this.encoding = encoding;
        this.channels = channels;
    }

    public static final class Builder {
        private int rate = 44100, encoding = ENCODING_PCM_16BIT, channels = CHANNEL_OUT_STEREO;
        public Builder setSampleRate(int r) { rate = r; return this; }
        public Builder setEncoding(int e) { encoding = e; return this; }
        public Builder setChannelMask(int m) { channels = m; return this; }
        public AudioFormat build() { return new AudioFormat(rate, encoding, channels); }
    }
}
