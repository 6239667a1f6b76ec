"""Renders the library's waveform sets from their readable descriptions."""
