"""Grabline's art generator: hands, goals, hazards, backgrounds and confetti as SVG."""
